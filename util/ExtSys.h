#pragma once

// Small text and timing helpers shared by the whole program. Texts are UTF-8; the rules are those
// of the Windows-1251 code page applied to characters: a code-page letter and its Unicode
// counterpart are the same letter, and every character outside the code page is left alone.
// Positions and counts are in characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbalon {

// Days since 1899-12-30 with the time of day as the fraction (one millisecond is 1/86,400,000).
using TDateTime = double;
inline constexpr double kMsPerDay = 86'400'000.0;

// Latin a-z and Cyrillic а-я to capitals, ё to Ё; everything else unchanged.
char32_t UpCaseRus(char32_t c);
// Latin A-Z and Cyrillic А-Я in either case; Ё and ё are not letters here.
bool IsLetterRus(char32_t c);
// The letters of the text (IsLetterRus), in order and case.
std::string LettersOnly(std::string_view text);
// Every lower-case letter of the code page to its capital (Latin, Cyrillic а-я, ё and the other
// Cyrillic letters of the code page such as і, ї, є, ў, ґ); same number of characters.
std::string UpperCaseRus(std::string_view text);
// The same where the text stands, from its byte from on.
void UpperCaseRusInPlace(std::string& text, std::size_t from = 0);
// The first count characters; all of the text when shorter; empty for count <= 0.
std::string LeftPart(std::string_view text, std::int32_t count);
// value within [min(bound1, bound2), max(bound1, bound2)].
bool IsBetween(double value, double bound1, double bound2);
// Whole milliseconds between two date-time values, in either order.
std::int64_t MsBetween(TDateTime a, TDateTime b);

} // namespace orbalon
