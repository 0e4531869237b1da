#pragma once

// The cover picture of an album: which file it is and the picture at the size it is shown.

#include "catalogue/CoverPicture.h"
#include "platform/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

// The cover file of the album folder (its listing's folder ends in "/") whose folder name is
// folder: a picture named like the folder, else "image.jpg", else "Title.jpg", else the first
// *.jpg in listing order (names compare without regard to case). Nothing when the album has none.
std::optional<std::string> FindCoverFile(const FolderListing& album, std::string_view folder);

// The picture in the file, scaled to width x height; nothing when the file cannot be read or is
// no picture (see DecodeCover).
std::optional<CoverPicture> LoadCover(const std::string& path, int width, int height);

} // namespace orbalon
