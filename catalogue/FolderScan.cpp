#include "catalogue/FolderScan.h"

#include "platform/FileSystem.h"

namespace orbalon {

std::vector<std::string> SubFolders(std::string_view folder) {
    return SubFolders(FolderListing(folder));
}

std::vector<std::string> SubFolders(const FolderListing& listing) {
    std::vector<std::string> names;
    for (const auto& entry : listing.entries()) {
        if (entry.kind == EntryKind::Folder && !entry.name.starts_with('.'))
            names.push_back(entry.name);
    }
    return names;
}

} // namespace orbalon
