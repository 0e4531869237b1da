#pragma once

// The tags of the demo's MP3 files: ID3v2.3 in front of the audio, ID3v1.1 behind it.

#include <string>
#include <string_view>

namespace orbalon::demo {

// How a tag's texts are stored. Both go out with ID3v2 text encoding byte 0: collections written
// on Windows carry Windows-1251 bytes there, newer ones UTF-8.
enum class TagCharset { Cp1251, Utf8 };

// UTF-8 texts; an empty text or a zero number leaves its frame or field out.
struct TrackTags {
    std::string_view title;
    std::string_view artist;
    std::string_view album;
    std::string_view year;
    int track = 0;
    int trackCount = 0; // written as "track/count" in ID3v2 when not zero
};

// "ID3" 3.0, no flags, the frames TIT2 TPE1 TALB TRCK TYER, then zero padding.
std::string Id3v2Tag(const TrackTags& tags, TagCharset charset);

// The 128-byte ID3v1.1 tag: "TAG", title, artist, album (30 bytes each), year (4), comment (28),
// a zero byte and the track number, genre 255 (none). Texts are cut to their fields' widths on
// whole characters.
std::string Id3v1Tag(const TrackTags& tags, TagCharset charset);

} // namespace orbalon::demo
