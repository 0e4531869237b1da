// The first frame header of a file's bytes, found the way TMP3Info::Get finds it.

#include "metadata/MP3Info.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    const std::span<const std::uint8_t> file(data, size);
    const auto start =
        orbalon::mpeg::SearchStart(file.first(std::min(size, orbalon::mpeg::kHeadBytes)));
    if (!start || *start >= size)
        return 0;
    const auto window =
        file.subspan(*start).first(std::min(size - *start, orbalon::mpeg::kSearchRead));
    if (const auto header = orbalon::mpeg::FindFrameHeader(window)) {
        if (header->Layer < 1 || header->Layer > 3 || header->BitRate == 0 ||
            header->Frequency == 0)
            std::abort();
    }
    return 0;
}
