#pragma once

// What the desktop rules take from inside a track file besides its fields: the picture its tag
// embeds (the front cover, else the first picture) and its unsynchronised lyrics (USLT, ULT in
// ID3v2.2; the Vorbis comment LYRICS or UNSYNCEDLYRICS). Of MP3, FLAC, Ogg Vorbis and Opus
// files, whatever their name; every tag version the desktop rules read. Never throw: a file that
// cannot be opened or read gives nothing.

#include "metadata/EmbeddedPicture.h"

#include <optional>
#include <string>

namespace orbalon {

class ByteSource;

// The largest lyrics taken from a tag; larger ones are passed over.
inline constexpr std::size_t kMaxEmbeddedLyricsBytes = 1 << 20;

std::optional<EmbeddedPicture> ReadEmbeddedPicture(const std::string& path);
std::optional<EmbeddedPicture> ReadEmbeddedPictureFromBytes(ByteSource& bytes);

// The lyrics as UTF-8, their lines as stored; nothing when the tag has none or they are empty.
std::optional<std::string> ReadEmbeddedLyrics(const std::string& path);
std::optional<std::string> ReadEmbeddedLyricsFromBytes(ByteSource& bytes);

} // namespace orbalon
