#pragma once

// Decoding a PNG cover to the size it is shown at, scaled as a JPEG cover is.

#include "catalogue/CoverPicture.h"

#include <optional>
#include <string_view>

namespace orbalon {

// The PNG picture in bytes, smoothly scaled to targetWidth x targetHeight (both at least 1). Grey,
// palette and 16-bit pictures come out as RGB; transparent parts show on white, as a picture on
// paper does. Nothing when the bytes are not a PNG picture libpng can decode, its data is cut
// short or damaged, or it is larger than any cover could be.
std::optional<CoverPicture> DecodePngCover(std::string_view pngBytes, int targetWidth,
                                           int targetHeight);

} // namespace orbalon
