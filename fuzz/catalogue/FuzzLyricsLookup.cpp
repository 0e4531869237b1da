// The lyrics lookup: the first line of the input is the track list line, the rest texts.dat.
#include "catalogue/LyricsLookup.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\n'), input.size());
    const orbalon::LyricsCollection texts(
        orbalon::DecodeText(input.substr(std::min(split + 1, size))));
    texts.LookupLyrics(orbalon::DecodeText(input.substr(0, split)));
    return 0;
}
