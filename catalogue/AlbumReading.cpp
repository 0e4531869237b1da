#include "catalogue/AlbumReading.h"

#include "catalogue/Cover.h"
#include "catalogue/LyricsFiles.h"
#include "util/Parallel.h"

#include <future>

namespace orbalon {

namespace {

using Tags = std::vector<std::optional<TrackTag>>;

Tags ReadTags(const FolderListing& album, const std::vector<std::string>& files, TagReading reading,
              const TrackTagReader& readTag) {
    Tags tags(files.size());
    const std::size_t inFlight = reading == TagReading::Parallel ? kMaxTagReadsInFlight : 1;
    ForEachIndexInParallel(files.size(), inFlight, [&](std::size_t i) {
        tags[i] = readTag(TrackFilePath(album, files[i]));
    });
    return tags;
}

// The tracks in order with their lines.
void ReadTracks(const FolderListing& album, std::vector<std::string> files, TagReading reading,
                const TrackTagReader& readTag, AlbumReading& result) {
    const Tags tags = ReadTags(album, files, reading, readTag);
    result.tracks = BuildTrackList(std::move(files), tags);
    result.lines = result.tracks.DisplayLines();
}

// The cover and the lyrics folder: the reads beside the tags.
void ReadBesideTags(const AlbumRequest& request, const FolderListing& album, bool hasTracks,
                    AlbumReading& result) {
    if (const auto file = FindCoverFile(album, request.folder))
        result.cover = LoadCover(*file, request.coverWidth, request.coverHeight);
    // Lyrics are looked up for tracks only.
    if (hasTracks)
        result.lyrics.emplace(LyricsFolder(request.albumDir, request.textsDir));
}

} // namespace

AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading,
                       const TrackTagReader& readTag) {
    const FolderListing album(request.albumDir);
    std::vector<std::string> files = ScanTrackFiles(album);
    const bool hasTracks = !files.empty();
    AlbumReading result;
    if (reading == TagReading::OneByOne) {
        ReadTracks(album, std::move(files), reading, readTag, result);
        ReadBesideTags(request, album, hasTracks, result);
        return result;
    }
    // A large cover takes longer to decode than all the tags take to read: it is decoded on this
    // thread, which is already running, while a new one reads the tags and puts the tracks in
    // order beside it.
    auto tracks = std::async(
        std::launch::async, [&] { ReadTracks(album, std::move(files), reading, readTag, result); });
    ReadBesideTags(request, album, hasTracks, result);
    tracks.get();
    return result;
}

} // namespace orbalon
