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
    // The player describes every format and tag whatever rules the window reads by: the desktop
    // ones, which choose as the classic ones do for an album made for the program.
    const auto cover = ChooseCoverFile(FolderListing(folder), folderName, CollectionRules::Desktop);
    return cover ? FileUrl(*cover) : std::string();
}

} // namespace orbalon
