#pragma once

// What the desktop is told about a track: its tags, read with the program's own readers and
// decoded as every text from a file is, and its length from the stream.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

struct TrackMetadata {
    // The tag's title (of the ID3v2 tag when the file opens with one, else of the ID3v1 tag; of
    // the Vorbis comments of FLAC, Ogg and Opus files), else the file's name.
    std::string title;
    std::string artist;
    std::string album;
    // 0 when the tags give none.
    int trackNumber = 0;
    // 0 when the stream cannot tell.
    std::int64_t lengthMicroseconds = 0;
    std::string url;
};

// Reads the tags and length of the file at path; a file that cannot be read gives its name only.
TrackMetadata ReadTrackMetadata(const std::string& path);

// A "file://" URL naming path: every byte outside the unreserved set and "/" escaped as %XX.
std::string FileUrl(std::string_view path);
// The path a "file://" URL names (an empty or "localhost" host only); nothing for any other URL
// or a malformed escape.
std::optional<std::string> PathOfFileUrl(std::string_view url);

} // namespace orbalon
