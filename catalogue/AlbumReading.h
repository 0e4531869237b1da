#pragma once

// Everything the album view shows of one album folder. On a network share or a USB disk each
// request waits; the tracks' tags are therefore read together and the cover alongside them, and
// the album view's rules run over the tracks once all their tags are in, so that what is shown is
// exactly what one read after the other would give. The tracks and the cover may be read and
// shown each as soon as it is in.

#include "catalogue/Cover.h"
#include "catalogue/CoverPicture.h"
#include "catalogue/TrackList.h"
#include "catalogue/TrackTags.h"
#include "platform/FileSystem.h"
#include "util/Parallel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbalon {

// Tag reads at a time: enough to hide a share's wait behind the others, few enough for a USB disk.
inline constexpr std::size_t kMaxTagReadsInFlight = 16;

enum class TagReading {
    Parallel,
    OneByOne, // the yardstick
};

struct AlbumRequest {
    std::string albumDir; // ends in "/"
    std::string folder;   // the album folder's own name, which the cover may be named after
    std::string textsDir; // the lyrics folder inside the album
    int coverWidth = 1;   // the size the cover is shown at
    int coverHeight = 1;
    CollectionRules rules = CollectionRules::Classic;
    // The picture embedded in the track file at the path, or nothing. Under the desktop rules it
    // is asked of the first track, and only when the album folder holds no picture; none given
    // reads the track's own tags.
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& trackPath)>
        embeddedCover = {};
};

struct AlbumReading {
    TrackList tracks;
    std::vector<std::string> lines; // the track list's lines, in order
    // The cover, and the picture file it is if it is one (both left empty by ReadAlbumTracks).
    std::optional<CoverPicture> cover;
    std::optional<std::string> coverFile;
    // The album's lyrics folder, listed once for all its tracks; nothing when it has no tracks.
    std::optional<FolderListing> lyrics;
    // The album folder's own listing, for the files beside its tracks (their .lrc lyrics).
    std::optional<FolderListing> album;
    // The year in the first track's tag (read under the desktop rules only; empty for none): the
    // album's year when neither its folder's name nor the year index gives one.
    std::string firstTrackYear;
};

// The album folder listed once: what the tracks' read and the cover's both go on. An entry the
// listing gives no type for and named like a track is left to be settled by its own open rather
// than a look first.
FolderListing ListAlbum(const AlbumRequest& request);

// All the album view shows but the cover, from the album folder's listing: each track opened
// once, and the lyrics folder listed. The tracks' reads and the lyrics folder's go to run as one
// batch; ReadAlbumTracks blocks until the batch is done, and an exception run throws ends it. The
// work handed to run touches nothing but the files. readTag reads one track's tag (none given:
// TrackTagReaderFor the request's rules) and must be safe to call from several threads at once.
AlbumReading ReadAlbumTracks(const AlbumRequest& request, FolderListing album,
                             const BatchRunner& run, const TrackTagReader& readTag = {});

// The cover the album folder holds under the request's rules: its picture file's, opened once.
// Under the desktop rules a folder without one shows the picture its first track embeds, which
// needs the track list: EmbeddedCoverTrack then names that track.
AlbumCover ReadFolderCover(const AlbumRequest& request, const FolderListing& album);
// Under the classic rules the picture named exactly like the folder is the cover whatever else
// the folder holds: it is opened before the folder is listed, so that its decode need not wait
// for the listing. Nothing under the desktop rules or when there is no such file; ReadFolderCover
// then decides from the listing.
std::optional<OpenedCover> OpenNamedCover(const AlbumRequest& request);
// ReadFolderCover's result for a cover OpenNamedCover found.
AlbumCover ReadNamedCover(const AlbumRequest& request, const OpenedCover& cover);
// The path of the track whose embedded picture is the album's cover, when the folder's cover
// gives way to it; nothing when it stands.
std::optional<std::string> EmbeddedCoverTrack(const AlbumRequest& request,
                                              const AlbumCover& folderCover,
                                              const TrackList& tracks);
// The picture the track at the path embeds, as the album's cover.
AlbumCover ReadTrackEmbeddedCover(const AlbumRequest& request, const std::string& trackPath);

// Everything at once: the folder listed, then the tracks read as ReadAlbumTracks reads them with
// the cover's read one of their batch, and the embedded cover, if any, read after them.
AlbumReading ReadAlbum(const AlbumRequest& request, const BatchRunner& run,
                       const TrackTagReader& readTag = {});

// The same on threads of its own, kMaxTagReadsInFlight at a time, or one read after the other.
AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading = TagReading::Parallel,
                       const TrackTagReader& readTag = {});

} // namespace orbalon
