#pragma once

// The track list of one album: which track files it holds, the number and title of each from its
// tags and its file name, their order by number and the lines the track list shows.

#include "platform/FileSystem.h"
#include "util/CollectionRules.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbalon {

// What a track's tag says about it; number 0 means the tag gives none.
struct TrackTag {
    std::int32_t number = 0;
    std::string title;
    // The tag's year in four digits, read under the desktop rules only (empty: none); the album's
    // year when neither its folder's name nor the year index gives one.
    std::string year = {};
};

// A track file as its tag reader is given it: the path to open, and whether the listing typed
// the entry of exactly that name as a plain file, so that the reader's open need not look again.
// It stands for its path, and a path for it, where a reader goes by the path alone.
struct TrackFileToRead {
    TrackFileToRead(std::string path, bool listedAsFile = false)
        : path(std::move(path)), listedAsFile(listedAsFile) {}
    operator const std::string&() const { return path; }

    std::string path;
    bool listedAsFile;
};

// Reads the tag of the track file; nothing when the file has no tag to go by. A tag comes only
// from a plain file the reader opened. The file is handed over, so that its path moves on into
// the reader's open.
using TrackTagReader = std::function<std::optional<TrackTag>(TrackFileToRead file)>;

struct TrackList {
    std::vector<std::string> TrackFiles;   // file names without their extension
    std::vector<std::string> TrackNumbers; // number texts, leading zeros kept
    std::vector<std::string> TrackTitles;
    // Each file's extension, with its dot; empty when every track is an MP3 file named
    // TrackFiles[i] + ".mp3", as the classic rules name them.
    std::vector<std::string> TrackExtensions;

    std::size_t size() const { return TrackFiles.size(); }
    // The file name of track i in its album folder.
    std::string TrackFileName(std::size_t i) const;
    // Ascending by number; equal numbers keep their order.
    void SortTracks();
    // The lines of the track list, in order.
    std::vector<std::string> DisplayLines() const;
};

// Whether the rules take a file of that name for a track: an ".mp3" file, and under the desktop
// rules also ".flac", ".ogg" and ".opus", in any letter case. Names that begin with "." are none.
bool NamedLikeTrack(std::string_view name, CollectionRules rules);

// A track file as the album folder lists it.
struct TrackFile {
    std::string name;      // without its extension
    std::string extension; // what its path ends in: ".mp3" under the classic rules, else its own
    std::string entry;     // its name in the listing
    bool typed = true;     // false when the listing left it unexamined (see ScanTrackFiles)
};

// The track files of the album folder (plain files named like tracks, listing order), no cap on
// their number. Entries the listing left unexamined (EntryKind::Unexamined) and named like
// tracks come untyped: their own read settles whether they are files.
std::vector<TrackFile> ScanTrackFiles(const FolderListing& album,
                                      CollectionRules rules = CollectionRules::Classic);

// The path of a track file in the album folder (its listing's folder ends in "/").
std::string TrackFilePath(const FolderListing& album, const TrackFile& file);

// One track file's read: its tag, and whether it is a plain file. An untyped file whose read
// gives no tag is looked at.
struct TrackFileRead {
    std::optional<TrackTag> tag;
    bool isFile = true;
};
TrackFileRead ReadTrackFile(const FolderListing& album, const TrackFile& file,
                            const TrackTagReader& readTag);

// The tags of the reads, parallel to the files; a file that is no plain file is dropped from
// files, as the listing would have passed it over. reads is parallel to files.
std::vector<std::optional<TrackTag>> KeepTrackFiles(std::vector<TrackFile>& files,
                                                    std::vector<TrackFileRead> reads);

// The tags of the track files, parallel to them, at most inFlight read at a time, as
// ReadTrackFile and KeepTrackFiles give them.
std::vector<std::optional<TrackTag>> ReadTrackFileTags(const FolderListing& album,
                                                       std::vector<TrackFile>& files,
                                                       const TrackTagReader& readTag,
                                                       std::size_t inFlight);

// The track list of the album's track files, as ScanTrackFiles gives them, and the tag each has
// (parallel to them): numbered, titled, sorted.
TrackList BuildTrackList(std::vector<TrackFile> files,
                         const std::vector<std::optional<TrackTag>>& tags,
                         CollectionRules rules = CollectionRules::Classic);

// The whole track list of the album folder, its tags read one after the other.
TrackList BuildTrackList(const FolderListing& album, const TrackTagReader& readTag,
                         CollectionRules rules = CollectionRules::Classic);

// Applies the file-name rule to a track whose number and title so far are given: a name such
// as "01 - Intro" gives the number text "01" and, when no tag gave one, the title "Intro".
void ApplyFileNameRule(std::string_view fileName, std::string& number, std::string& title);

// The track list's line for the track at position (from 0) with the title.
std::string TrackDisplayLine(std::size_t position, std::string_view title);

} // namespace orbalon
