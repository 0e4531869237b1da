// The picture size from a cover's first bytes: the input is the start of the picture file.
#include "catalogue/CoverHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto header =
        orbalon::ReadCoverHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (header.size.width < 0 || header.size.height < 0)
        std::abort();
    return 0;
}
