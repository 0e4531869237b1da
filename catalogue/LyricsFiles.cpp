/*
 * Finds a track's lyrics by trying sources in turn: text files in the lyrics folder, then, unless
 * the rules are Classic, an .lrc file in the album folder and the embedded lyrics. Files are
 * looked up by name in folder listings and opened only on a match. An empty optional means "try
 * the next source", while a vector, even one without lines, ends the search.
 */
#include "catalogue/LyricsFiles.h"

#include "catalogue/LyricsFilesLrc.h"
#include "platform/FileSystem.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

namespace orbalon {

namespace {

// The lyrics of one song run to a few kilobytes.
constexpr std::size_t kMaxLyricsFileBytes = 4 * 1024 * 1024;

// The file's decoded text; none when it cannot be read.
std::string TextOfFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path, kMaxLyricsFileBytes);
    // A failed read becomes empty text here, so callers cannot tell it from an empty file.
    return bytes ? DecodeText(*bytes) : std::string();
}

std::optional<std::vector<std::string>> LoadLrcFile(const FolderListing& album,
                                                    std::string_view trackFile) {
    const auto name = album.FileNamed(std::string(trackFile) + ".lrc");
    if (!name)
        return std::nullopt;
    // The path uses the name the listing gave back, and is joined without a separator, so folder()
    // has to end in one.
    return LrcLyricsLines(TextOfFile(album.folder() + *name));
}

std::optional<std::vector<std::string>> EmbeddedLines(const EmbeddedLyrics& embedded) {
    // The function may be unset, and calling an empty std::function would throw.
    const auto text = embedded ? embedded() : std::nullopt;
    if (!text || text->empty())
        return std::nullopt;
    return SplitLines(*text);
}

} // namespace

std::vector<std::string> LyricsFileCandidates(std::string_view albumDir, std::string_view textsDir,
                                              std::string_view trackFile,
                                              std::string_view trackNumber) {
    const std::string folder = LyricsFolder(albumDir, textsDir);
    const std::string byFile = folder + std::string(trackFile);
    const std::string byNumber = folder + std::string(trackNumber);
    // For album "A/", texts "T", track "01 Song" and number "1": "A/T/01 Song.txt", "A/T/1.txt",
    // "A/T/01 Song", "A/T/1".
    return {byFile + ".txt", byNumber + ".txt", byFile, byNumber};
}

std::string LyricsFolder(std::string_view albumDir, std::string_view textsDir) {
    return std::string(albumDir) + std::string(textsDir) + "/";
}

std::optional<std::vector<std::string>> LoadLyricsFile(const FolderListing& folder,
                                                       const std::vector<std::string>& candidates) {
    for (const auto& path : candidates) {
        // Only the part after the last slash is looked up; without a slash, npos + 1 wraps to 0
        // and the whole path is the name.
        const auto name = folder.FileNamed(std::string_view(path).substr(path.rfind('/') + 1));
        if (!name)
            continue;
        // The first name present decides, even if its file cannot be read; later candidates are
        // not tried.
        return SplitLines(TextOfFile(folder.folder() + *name));
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> LoadLyricsFile(const std::vector<std::string>& candidates) {
    if (candidates.empty())
        return std::nullopt;
    // One listing of their folder answers for every candidate: a missing lyrics folder then costs
    // one look at the album folder, not one per candidate.
    const std::size_t nameAt = candidates.front().rfind('/') + 1;
    return LoadLyricsFile(FolderListing(std::string_view(candidates.front()).substr(0, nameAt)),
                          candidates);
}

std::optional<std::vector<std::string>> LoadTrackLyrics(const FolderListing& lyricsFolder,
                                                        const FolderListing& album,
                                                        const TrackLyricsQuery& query) {
    auto lyrics =
        LoadLyricsFile(lyricsFolder, LyricsFileCandidates(query.albumDir, query.textsDir,
                                                          query.trackFile, query.trackNumber));
    // Classic stops here even with nothing found.
    if (lyrics || query.rules == CollectionRules::Classic)
        return lyrics;
    if (auto lrc = LoadLrcFile(album, query.trackFile))
        return lrc;
    // Last because embedded() is called only at this point, after both file lookups have failed.
    return EmbeddedLines(query.embedded);
}

} // namespace orbalon
