#pragma once

// Text enters the program as bytes from files and tags and lives inside it as UTF-8. Everything
// that comes in is decoded once, where it enters.

#include <string>
#include <string_view>

namespace orbalon {

// The one rule for outside text: a UTF-8 byte order mark means UTF-8 (the mark is dropped); text
// that is valid UTF-8 as a whole is UTF-8; anything else is Windows-1251. Fields of a fixed width
// in bytes may cut UTF-8 text inside its last character: text that is valid UTF-8 up to such a cut
// and holds at least one character of several bytes before it is UTF-8, the cut character dropped.
std::string DecodeText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-16 with an optional byte order mark (FF FE little-endian, FE FF big-endian); without a mark
// the given default order holds. An odd last byte is dropped, unpaired surrogates become U+FFFD,
// and decoding stops at the first NUL character.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndianWithoutMark);

// The length of the UTF-8 sequence at text[at] and its code point; 0 when it is not a valid,
// shortest-form sequence of a scalar value.
std::size_t DecodeUtf8Char(std::string_view text, std::size_t at, char32_t& codePoint);

// Code points of UTF-8 text. Invalid sequences count as U+FFFD, one per byte, so that no input
// is ever rejected.
std::u32string Utf8ToCodePoints(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of characters (code points) in UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

} // namespace orbalon
