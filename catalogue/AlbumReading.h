#pragma once

// Everything the album view shows of one album folder, read before any of it is shown. On a
// network share or a USB disk each request waits; the tracks' tags are therefore read together
// and the cover alongside them, and the album view's rules run over the whole once all is in, so
// that what is shown is exactly what one read after the other would give.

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
    std::optional<CoverPicture> cover;
    std::optional<std::string> coverFile; // the picture file the cover is, if it is one
    // The album's lyrics folder, listed once for all its tracks; nothing when it has no tracks.
    std::optional<FolderListing> lyrics;
    // The album folder's own listing, for the files beside its tracks (their .lrc lyrics).
    std::optional<FolderListing> album;
    // The year in the first track's tag (read under the desktop rules only; empty for none): the
    // album's year when neither its folder's name nor the year index gives one.
    std::string firstTrackYear;
};

// Lists the album folder once, opens each track once and its cover once; an entry the listing
// gives no type for and named like a track is settled by its own open rather than a look first.
// The tracks' reads and the cover's go to run as one batch; ReadAlbum blocks until the batch is
// done and the embedded cover, if any, read, and an exception run throws ends it. The work handed
// to run touches nothing but the files. readTag reads one track's tag (none given:
// TrackTagReaderFor the request's rules) and must be safe to call from several threads at once.
AlbumReading ReadAlbum(const AlbumRequest& request, const BatchRunner& run,
                       const TrackTagReader& readTag = {});

// The same on threads of its own, kMaxTagReadsInFlight at a time, or one read after the other.
AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading = TagReading::Parallel,
                       const TrackTagReader& readTag = {});

} // namespace orbalon
