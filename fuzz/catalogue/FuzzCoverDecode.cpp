// Cover decoding, JPEG and PNG: the input is the picture file or the bytes embedded in a tag.
#include "catalogue/CoverDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// Room for any real cover's headers and more; larger inputs only slow the search down.
constexpr std::size_t kMaxInput = 1 << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    orbalon::DecodeCoverBytes(std::string_view(reinterpret_cast<const char*>(data), size), 230,
                              230);
    return 0;
}
