#pragma once

// The base64 of the Vorbis comments that carry a picture block.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orbalon {

// The bytes the text encodes, padding ("=") optional; nothing for a character outside the
// alphabet (line breaks and blanks included) or a length no encoding has.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

} // namespace orbalon
