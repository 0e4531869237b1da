#include "player/TrackCover.h"

#include "catalogue/Cover.h"
#include "platform/FileSystem.h"
#include "player/TrackMetadata.h"

namespace orbalon {

std::string CoverUrlOf(std::string_view trackPath) {
    std::string folder = FolderOf(trackPath);
    const auto slash = folder.rfind('/');
    const std::string folderName = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (!folder.ends_with('/'))
        folder += '/';
    const auto cover = FindCoverFile(FolderListing(folder), folderName);
    return cover ? FileUrl(*cover) : std::string();
}

} // namespace orbalon
