#pragma once

// The lyrics files of an album: one text file per track in the album's lyrics folder.

#include "platform/FileSystem.h"
#include "util/CollectionRules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// Where the lyrics of a track may be, in the order they are tried: named like the MP3 file or
// by the track's number text exactly as written, each with ".txt" and without.
std::vector<std::string> LyricsFileCandidates(std::string_view albumDir, std::string_view textsDir,
                                              std::string_view trackFile,
                                              std::string_view trackNumber);

// The lines of the first candidate that exists; nothing when none does. A file that exists but
// cannot be read has no lines. The candidates lie in one folder, as LyricsFileCandidates makes
// them.
std::optional<std::vector<std::string>> LoadLyricsFile(const std::vector<std::string>& candidates);
// The same with their folder listed already: an album lists its lyrics folder once for all its
// tracks.
std::optional<std::vector<std::string>> LoadLyricsFile(const FolderListing& folder,
                                                       const std::vector<std::string>& candidates);

// The folder of an album's lyrics files, ending in "/".
std::string LyricsFolder(std::string_view albumDir, std::string_view textsDir);

// The unsynchronised lyrics embedded in a track, as UTF-8 text, or nothing. Asked only when no
// file has the track's lyrics, so that the track is opened only when they are needed.
using EmbeddedLyrics = std::function<std::optional<std::string>()>;

struct TrackLyricsQuery {
    CollectionRules rules = CollectionRules::Classic;
    std::string_view albumDir; // ends in "/"
    std::string_view textsDir;
    std::string_view trackFile; // the track's file name without its extension
    std::string_view trackNumber;
    EmbeddedLyrics embedded;
};

// The lyrics of a track from its album's files and its own tags, before texts.dat is looked up.
// Classic: LoadLyricsFile of LyricsFileCandidates in the album's lyrics folder. Desktop: that,
// else the .lrc file named like the track beside it in the album folder (see LrcLyricsLines; one
// that exists but cannot be read has no lines), else the embedded lyrics when they hold any text.
// Nothing when none has them.
std::optional<std::vector<std::string>> LoadTrackLyrics(const FolderListing& lyricsFolder,
                                                        const FolderListing& album,
                                                        const TrackLyricsQuery& query);

} // namespace orbalon
