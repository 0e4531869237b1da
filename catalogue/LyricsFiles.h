#pragma once

// The lyrics files of an album: one text file per track in the album's lyrics folder.

#include "platform/FileSystem.h"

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

} // namespace orbalon
