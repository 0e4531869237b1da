#include "catalogue/AlbumReading.h"

#include "catalogue/Cover.h"
#include "catalogue/LyricsFiles.h"
#include "metadata/EmbeddedContent.h"

#include <algorithm>
#include <utility>

namespace orbalon {

namespace {

using Tags = std::vector<std::optional<TrackTag>>;

// The cover and the lyrics folder: the reads beside the tags.
struct SideReading {
    AlbumCover cover;
    std::optional<FolderListing> lyrics;
};

SideReading ReadBesideTags(const AlbumRequest& request, const FolderListing& album,
                           bool hasTracks) {
    SideReading side;
    side.cover = ReadAlbumCover(album, request.folder, request.rules, request.coverWidth,
                                request.coverHeight);
    // Lyrics are looked up for tracks only.
    if (hasTracks)
        side.lyrics.emplace(LyricsFolder(request.albumDir, request.textsDir));
    return side;
}

// Under the desktop rules an album folder without a picture shows the one its first track holds.
void TakeEmbeddedCover(const AlbumRequest& request, const FolderListing& album,
                       const TrackList& tracks, AlbumCover& cover) {
    if (request.rules != CollectionRules::Desktop || cover.file || tracks.size() == 0)
        return;
    const std::string firstTrack = request.albumDir + tracks.TrackFileName(0);
    const auto embedded = [&]() -> std::optional<std::vector<std::uint8_t>> {
        if (request.embeddedCover)
            return request.embeddedCover(firstTrack);
        auto picture = ReadEmbeddedPicture(firstTrack);
        if (!picture)
            return std::nullopt;
        return std::move(picture->data);
    };
    cover = ReadAlbumCover(album, request.folder, request.rules, request.coverWidth,
                           request.coverHeight, embedded);
}

using FileYears = std::vector<std::pair<std::string, std::string>>;

// Each track file's name and its tag's year, where the tag gives one.
FileYears TagYears(const std::vector<TrackFile>& files, const Tags& tags) {
    FileYears years;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (tags[i] && !tags[i]->year.empty())
            years.emplace_back(files[i].name + files[i].extension, tags[i]->year);
    }
    return years;
}

// The tag year of the track the sorted list shows first.
std::string FirstTrackYear(const FileYears& years, const TrackList& tracks) {
    if (tracks.size() == 0)
        return {};
    const std::string first = tracks.TrackFileName(0);
    const auto found = std::find_if(years.begin(), years.end(),
                                    [&](const auto& year) { return year.first == first; });
    return found == years.end() ? std::string() : found->second;
}

} // namespace

AlbumReading ReadAlbum(const AlbumRequest& request, const BatchRunner& run,
                       const TrackTagReader& givenReader) {
    const TrackTagReader readTag = givenReader ? givenReader : TrackTagReaderFor(request.rules);
    // A track's own open tells whether it is a file: the listing looks at no entry named like a
    // track, so that on a share the tracks' reads need not wait for a look at each first.
    FolderListing album(request.albumDir, [&request](std::string_view name) {
        return NamedLikeTrack(name, request.rules);
    });
    std::vector<TrackFile> files = ScanTrackFiles(album, request.rules);
    const bool maybeTracks = !files.empty();
    SideReading side;
    std::vector<TrackFileRead> reads(files.size());
    // The cover and the lyrics folder first, so that their wait overlaps the tags'.
    run(files.size() + 1, [&](std::size_t i) {
        if (i == 0)
            side = ReadBesideTags(request, album, maybeTracks);
        else
            reads[i - 1] = ReadTrackFile(album, files[i - 1], readTag);
    });
    const Tags tags = KeepTrackFiles(files, std::move(reads));
    // Every entry named like a track may have turned out to be no file.
    if (files.empty())
        side.lyrics.reset();
    AlbumReading result;
    const FileYears years = TagYears(files, tags);
    result.tracks = BuildTrackList(std::move(files), tags, request.rules);
    result.firstTrackYear = FirstTrackYear(years, result.tracks);
    result.lines = result.tracks.DisplayLines();
    TakeEmbeddedCover(request, album, result.tracks, side.cover);
    result.cover = std::move(side.cover.picture);
    result.coverFile = std::move(side.cover.file);
    result.lyrics = std::move(side.lyrics);
    result.album.emplace(std::move(album));
    return result;
}

AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading,
                       const TrackTagReader& readTag) {
    // In parallel the cover is read beside a full set of tag reads.
    const std::size_t inFlight = reading == TagReading::Parallel ? kMaxTagReadsInFlight + 1 : 1;
    return ReadAlbum(
        request,
        [inFlight](std::size_t count, const std::function<void(std::size_t)>& work) {
            ForEachIndexInParallel(count, inFlight, work);
        },
        readTag);
}

} // namespace orbalon
