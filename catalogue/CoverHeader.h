#pragma once

// The pixel size of a cover picture from the first bytes of its file, without decoding it: when
// several pictures could be the cover, the largest is chosen by this alone.

#include <cstdint>
#include <string_view>

namespace orbalon {

struct PictureSize {
    int width = 0;
    int height = 0;

    std::uint64_t pixels() const { return std::uint64_t(width) * std::uint64_t(height); }
};

struct CoverHeader {
    enum class Outcome {
        Found,       // size holds the picture's size
        NeedMore,    // the bytes end before the size: read further and ask again
        NotAPicture, // neither a JPEG nor a PNG picture, or a header that makes no sense
    };
    Outcome outcome = Outcome::NotAPicture;
    PictureSize size;
};

// The size a JPEG's frame header or a PNG's image header gives, from the file's first bytes.
// Never reads past head.
CoverHeader ReadCoverHeader(std::string_view head);

} // namespace orbalon
