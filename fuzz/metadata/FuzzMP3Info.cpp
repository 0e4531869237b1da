// The first frame header of a file's bytes, through the very reading TMP3Info::Get does, the
// average bit rate of a variable-rate header included.

#include "metadata/MP3Info.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    if (const auto header = orbalon::mpeg::FirstFrameHeader(std::span(data, size))) {
        if (header->Layer < 1 || header->Layer > 3 || header->BitRate == 0 ||
            header->Frequency == 0)
            std::abort();
    }
    return 0;
}
