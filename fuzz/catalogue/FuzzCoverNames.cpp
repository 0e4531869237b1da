// The cover name ranks: the first line of the input is the album folder's name, the rest a file
// name in the folder.
#include "catalogue/CoverNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\n'), input.size());
    const auto rank =
        orbalon::CoverNameRank(input.substr(std::min(split + 1, size)), input.substr(0, split));
    if (rank && *rank > orbalon::kAnyPictureRank)
        std::abort();
    return 0;
}
