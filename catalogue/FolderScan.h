#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The sub-folders of a folder in listing order, as the artist scan and the album scan take them:
// folders only (links followed), no names that begin with ".". A missing folder has none.
std::vector<std::string> SubFolders(std::string_view folder);

} // namespace orbalon
