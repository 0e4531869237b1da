#pragma once

#include "platform/FileSystem.h"
#include "util/CollectionRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// Whether a listing's entry is one of the sub-folders below.
bool IsSubFolder(const FolderEntry& entry);

// The sub-folders of a folder in listing order, as the artist scan and the album scan take them:
// folders only (links followed), no names that begin with ".". A missing folder has none.
std::vector<std::string> SubFolders(std::string_view folder);
// The same from a listing already made.
std::vector<std::string> SubFolders(const FolderListing& listing);

// What a folder opened on its own (from the command line or a file manager) holds.
enum class OpenedFolder {
    CollectionRoot, // artist folders, or nothing the other two need
    Artist,         // the albums folder, or album folders
    Album,          // track files
};

// An album folder holds track files itself (by the rules' names); an artist folder holds the
// albums folder musicDir (compared without regard to case; empty for none) or a sub-folder that
// holds track files; any other folder is a collection root.
OpenedFolder ClassifyFolder(std::string_view folder, std::string_view musicDir,
                            CollectionRules rules);

} // namespace orbalon
