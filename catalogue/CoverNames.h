#pragma once

// Which picture files of an album folder may be its cover under the desktop rules, and in which
// order of preference by name.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orbalon {

// The rank of a file name as the cover of the album folder named folder, 0 the best: a picture
// named like the folder, then "image", "Title", "cover", "folder", "front" and "album", then any
// other picture (kAnyPictureRank). Names and extensions (".jpg", ".jpeg", ".png") compare
// without regard to letter case. Nothing for a file that is no picture by its extension.
std::optional<std::size_t> CoverNameRank(std::string_view name, std::string_view folder);

inline constexpr std::size_t kAnyPictureRank = 7;

} // namespace orbalon
