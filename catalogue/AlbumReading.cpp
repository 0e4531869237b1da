#include "catalogue/AlbumReading.h"

#include "catalogue/LyricsFiles.h"
#include "metadata/EmbeddedContent.h"

#include <algorithm>
#include <utility>

namespace orbalon {

namespace {

using Tags = std::vector<std::optional<TrackTag>>;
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

// What else reads beside the tracks, in the first item of their batch.
using BesideTracks = std::function<void(const FolderListing& album)>;

// The lyrics folder (and what goes beside) first, so that their wait overlaps the tags'.
AlbumReading ReadTracks(const AlbumRequest& request, FolderListing album, const BatchRunner& run,
                        const TrackTagReader& givenReader, const BesideTracks& beside) {
    const TrackTagReader readTag = givenReader ? givenReader : TrackTagReaderFor(request.rules);
    std::vector<TrackFile> files = ScanTrackFiles(album, request.rules);
    const bool maybeTracks = !files.empty();
    AlbumReading result;
    std::vector<TrackFileRead> reads(files.size());
    run(files.size() + 1, [&](std::size_t i) {
        if (i > 0) {
            reads[i - 1] = ReadTrackFile(album, files[i - 1], readTag);
            return;
        }
        if (beside)
            beside(album);
        // Lyrics are looked up for tracks only.
        if (maybeTracks)
            result.lyrics.emplace(LyricsFolder(request.albumDir, request.textsDir));
    });
    const Tags tags = KeepTrackFiles(files, std::move(reads));
    // Every entry named like a track may have turned out to be no file.
    if (files.empty())
        result.lyrics.reset();
    const FileYears years = TagYears(files, tags);
    result.tracks = BuildTrackList(std::move(files), tags, request.rules);
    result.firstTrackYear = FirstTrackYear(years, result.tracks);
    result.lines = result.tracks.DisplayLines();
    result.album.emplace(std::move(album));
    return result;
}

} // namespace

FolderListing ListAlbum(const AlbumRequest& request) {
    // A track's own open tells whether it is a file: the listing looks at no entry named like a
    // track, so that on a share the tracks' reads need not wait for a look at each first.
    return FolderListing(request.albumDir, [&request](std::string_view name) {
        return NamedLikeTrack(name, request.rules);
    });
}

AlbumReading ReadAlbumTracks(const AlbumRequest& request, FolderListing album,
                             const BatchRunner& run, const TrackTagReader& readTag) {
    return ReadTracks(request, std::move(album), run, readTag, {});
}

AlbumCover ReadFolderCover(const AlbumRequest& request, const FolderListing& album) {
    return ReadAlbumCover(album, request.folder, request.rules, request.coverWidth,
                          request.coverHeight);
}

std::optional<OpenedCover> OpenNamedCover(const AlbumRequest& request) {
    if (request.rules != CollectionRules::Classic)
        return std::nullopt;
    return OpenFolderNamedCover(request.albumDir, request.folder);
}

AlbumCover ReadNamedCover(const AlbumRequest& request, const OpenedCover& cover) {
    return {cover.path, LoadCover(cover.file, request.coverWidth, request.coverHeight)};
}

// Under the desktop rules an album folder without a picture shows the one its first track holds.
std::optional<std::string> EmbeddedCoverTrack(const AlbumRequest& request,
                                              const AlbumCover& folderCover,
                                              const TrackList& tracks) {
    if (request.rules != CollectionRules::Desktop || folderCover.file || tracks.size() == 0)
        return std::nullopt;
    return request.albumDir + tracks.TrackFileName(0);
}

AlbumCover ReadTrackEmbeddedCover(const AlbumRequest& request, const std::string& trackPath) {
    const auto embedded = [&]() -> std::optional<std::vector<std::uint8_t>> {
        if (request.embeddedCover)
            return request.embeddedCover(trackPath);
        auto picture = ReadEmbeddedPicture(trackPath);
        if (!picture)
            return std::nullopt;
        return std::move(picture->data);
    };
    return ReadEmbeddedCover(embedded, request.coverWidth, request.coverHeight);
}

AlbumReading ReadAlbum(const AlbumRequest& request, const BatchRunner& run,
                       const TrackTagReader& readTag) {
    AlbumCover cover;
    AlbumReading result =
        ReadTracks(request, ListAlbum(request), run, readTag,
                   [&](const FolderListing& album) { cover = ReadFolderCover(request, album); });
    if (const auto track = EmbeddedCoverTrack(request, cover, result.tracks))
        cover = ReadTrackEmbeddedCover(request, *track);
    result.cover = std::move(cover.picture);
    result.coverFile = std::move(cover.file);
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
