/*
 * Sorts an opened folder into album, artist or collection root by looking at most one level down.
 * One listing of the folder serves both the track test and the sub-folder list, and only when
 * neither it nor the sub-folder names settle the matter are the sub-folders listed too, several at
 * a time.
 */
#include "catalogue/FolderScan.h"

#include "catalogue/TrackList.h"
#include "platform/FileSystem.h"
#include "util/Parallel.h"

#include <algorithm>
#include <atomic>

namespace orbalon {

namespace {

// Sub-folders listed at a time while looking for tracks: on a share each listing waits.
constexpr std::size_t kMaxListingsInFlight = 16;

bool HoldsTracks(const FolderListing& listing, CollectionRules rules) {
    return !ScanTrackFiles(listing, rules).empty();
}

bool AnyHoldsTracks(const std::string& folder, const std::vector<std::string>& subFolders,
                    CollectionRules rules) {
    // Atomic because the calls below may overlap; it only ever goes from false to true, so the
    // order of the writers does not matter.
    std::atomic<bool> found = false;
    ForEachIndexInParallel(subFolders.size(), kMaxListingsInFlight, [&](std::size_t i) {
        // The flag is tested before the listing is made, so after a hit the remaining indices cost
        // no further folder access.
        if (!found && HoldsTracks(FolderListing(folder + "/" + subFolders[i]), rules))
            found = true;
    });
    return found;
}

} // namespace

std::vector<std::string> SubFolders(std::string_view folder) {
    return SubFolders(FolderListing(folder));
}

bool IsSubFolder(const FolderEntry& entry) {
    return entry.kind == EntryKind::Folder && !entry.name.starts_with('.');
}

std::vector<std::string> SubFolders(const FolderListing& listing) {
    std::vector<std::string> names;
    for (const auto& entry : listing.entries()) {
        if (IsSubFolder(entry))
            names.push_back(entry.name);
    }
    return names;
}

OpenedFolder ClassifyFolder(std::string_view folder, std::string_view musicDir,
                            CollectionRules rules) {
    const FolderListing listing(folder);
    // Tested first: a folder with both tracks and sub-folders is an album.
    if (HoldsTracks(listing, rules))
        return OpenedFolder::Album;
    const std::vector<std::string> subFolders = SubFolders(listing);
    const bool hasAlbumsFolder =
        !musicDir.empty() &&
        std::any_of(subFolders.begin(), subFolders.end(), [&](const std::string& sub) {
            return FileNameKey(sub) == FileNameKey(musicDir);
        });
    // The name match needs no more listings, so it goes first and spares the search through the
    // sub-folders.
    if (hasAlbumsFolder || AnyHoldsTracks(std::string(folder), subFolders, rules))
        return OpenedFolder::Artist;
    return OpenedFolder::CollectionRoot;
}

} // namespace orbalon
