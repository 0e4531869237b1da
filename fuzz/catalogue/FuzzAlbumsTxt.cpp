// albums.txt reading: the first line of the input is an album folder name, the rest the file.
#include "catalogue/AlbumIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\n'), input.size());
    const std::string_view folder = input.substr(0, split);
    const auto lines = orbalon::ReadAlbumYearIndex(input.substr(std::min(split + 1, size)));
    orbalon::AlbumYearLookup(lines).YearOf(folder);
    orbalon::AlbumChooserEntry(folder);
    return 0;
}
