#include "catalogue/FolderScan.h"

#include "platform/FileSystem.h"

namespace orbalon {

std::vector<std::string> SubFolders(std::string_view folder) {
    std::vector<std::string> names;
    for (auto& entry : ListFolder(folder)) {
        if (entry.kind == EntryKind::Folder && !entry.name.starts_with('.'))
            names.push_back(std::move(entry.name));
    }
    return names;
}

} // namespace orbalon
