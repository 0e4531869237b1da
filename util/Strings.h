#pragma once

// Trimming as the collection's texts need it: characters with codes 32 and below (blanks,
// control characters, NUL) are removed at the ends. Multi-byte UTF-8 is never touched.

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

std::string Trim(std::string_view text);
// What Trim keeps, as a view into the text: for a reader that decodes it further.
std::string_view Trimmed(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Position (from 1) of the first occurrence of what in text, counted in characters; 0 if none.
std::size_t CharPos(std::string_view what, std::string_view text);

// The lines of a text, without their ends. A line ends in CR LF, CR or LF; a break at the very end
// adds no empty line, and an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace orbalon
