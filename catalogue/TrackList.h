#pragma once

// The track list of one album: which MP3 files it holds, the number and title of each from its
// tags and its file name, their order by number and the lines the track list shows.

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// Reads the tag of the track file at the path; nothing when the file has no tag to go by.
using TrackTagReader = std::function<std::optional<TrackTag>(const std::string& path)>;

struct TrackList {
    std::vector<std::string> TrackFiles;   // file names without ".mp3"
    std::vector<std::string> TrackNumbers; // number texts, leading zeros kept
    std::vector<std::string> TrackTitles;

    std::size_t size() const { return TrackFiles.size(); }
    void SwapTracks(std::size_t a, std::size_t b);
    // Ascending by number; equal numbers keep their order.
    void SortTracks();
    // The lines of the track list, in order.
    std::vector<std::string> DisplayLines() const;
};

// The MP3 files of the album folder (plain files, listing order, no names that begin with "."),
// without their extension; no cap on their number.
std::vector<std::string> ScanTrackFiles(const FolderListing& album);

// The path of one of ScanTrackFiles' names in the album folder (its listing's folder ends in "/").
std::string TrackFilePath(const FolderListing& album, std::string_view trackFile);

// The track list of the album's track files, as ScanTrackFiles gives them, and the tag each has
// (parallel to them): numbered, titled, sorted.
TrackList BuildTrackList(std::vector<std::string> trackFiles,
                         const std::vector<std::optional<TrackTag>>& tags);

// The whole track list of the album folder, its tags read one after the other.
TrackList BuildTrackList(const FolderListing& album, const TrackTagReader& readTag);

// Applies the file-name rule to a track whose number and title so far are given: a name such
// as "01 - Intro" gives the number text "01" and, when no tag gave one, the title "Intro".
void ApplyFileNameRule(std::string_view fileName, std::string& number, std::string& title);

// The track list's line for the track at position (from 0) with the title.
std::string TrackDisplayLine(std::size_t position, std::string_view title);

} // namespace orbalon
