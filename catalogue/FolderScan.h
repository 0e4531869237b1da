#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The sub-folders of a folder in listing order, as the artist scan and the album scan take them:
// folders only (links followed), no names that begin with ".". A missing folder has none.
std::vector<std::string> SubFolders(std::string_view folder);
// The same from a listing already made.
std::vector<std::string> SubFolders(const FolderListing& listing);

} // namespace orbalon
