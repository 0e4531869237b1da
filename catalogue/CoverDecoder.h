#pragma once

// Decoding a cover picture straight to the size it is shown at.

#include "catalogue/CoverPicture.h"

#include <optional>
#include <string_view>

namespace orbalon {

enum class DctScaling {
    // The smallest of libjpeg's scales 1/8 .. 8/8 whose output is still at least the target
    // size: most of the work of a large picture is never done.
    SmallestSufficient,
    // Every pixel decoded, then scaled: the yardstick for the above.
    Full,
};

// The JPEG picture in bytes, smoothly scaled to targetWidth x targetHeight (both at least 1).
// Nothing when the bytes are not a JPEG picture libjpeg can decode (no JPEG at all, a broken
// header, an unsupported kind) or the picture is larger than any cover could be. A picture whose
// data is cut short or damaged shows as far as libjpeg can make it out, the rest grey.
std::optional<CoverPicture> DecodeCover(std::string_view jpegBytes, int targetWidth,
                                        int targetHeight,
                                        DctScaling scaling = DctScaling::SmallestSufficient);

// The JPEG or PNG picture in bytes (told apart by their first bytes, not by a file name or a
// tag's MIME type, which may lie), scaled as above. Nothing when the bytes are neither or cannot
// be decoded (see DecodeCover and DecodePngCover).
std::optional<CoverPicture> DecodeCoverBytes(std::string_view bytes, int targetWidth,
                                             int targetHeight);

} // namespace orbalon
