#pragma once

// Trimming as the collection's texts need it: characters with codes 32 and below (blanks,
// control characters, NUL) are removed at the ends. Multi-byte UTF-8 is never touched.

#include <string>
#include <string_view>

namespace orbalon {

std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Position (from 1) of the first occurrence of what in text, counted in characters; 0 if none.
std::size_t CharPos(std::string_view what, std::string_view text);

} // namespace orbalon
