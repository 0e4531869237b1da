// The .lrc lyrics parser: the input is the file.
#include "catalogue/LyricsFilesLrc.h"
#include "util/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbalon::LrcLyricsLines(
        orbalon::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
