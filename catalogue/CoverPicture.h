#pragma once

#include <cstdint>
#include <vector>

namespace orbalon {

// A decoded picture: width x height pixels, three bytes (red, green, blue) each, row by row.
struct CoverPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

} // namespace orbalon
