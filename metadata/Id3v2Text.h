#pragma once

// The texts of ID3v2 frames: an encoding byte, then the text. Under the classic rules only the
// UTF-16 of encoding 1 is told apart; every other content is single-byte text, decoded by the one
// rule for outside text. Under the desktop rules encoding 2 (UTF-16 big-endian) and 3 (UTF-8) are
// read as such too, and a list of values (NUL between them) gives its first.

#include "util/CollectionRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace orbalon::id3v2 {

enum Encoding : char { Latin1 = 0, Utf16 = 1, Utf16BigEndian = 2, Utf8 = 3 };

// A text frame's content: its encoding byte, then the text, trimmed.
std::string FrameText(std::string_view raw, CollectionRules rules);

// What FrameText gives, where it stands in the content, when the text is single-byte and of ASCII
// alone (as a track number mostly is), so that a reader that parses it further makes no string;
// nothing for any other text.
std::optional<std::string_view> AsciiFrameText(std::string_view raw, CollectionRules rules);

// The text of an encoding byte's encoding from its first byte on, up to its end or a NUL
// character, trimmed; any other encoding byte reads as single-byte text.
std::string EncodedText(char encoding, std::string_view bytes);

// Where a NUL-terminated text of the encoding that begins at from ends, its terminator included;
// the bytes' size when it has none.
std::size_t TerminatedTextEnd(char encoding, std::string_view bytes, std::size_t from);

} // namespace orbalon::id3v2
