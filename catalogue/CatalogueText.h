#pragma once

// Small text pieces the catalogue's files and names need beyond util/.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbalon {

// The text after its first count characters, a view into it; empty when it has no more.
std::string_view CharsAfter(std::string_view text, std::size_t count);

// The value by which a number text (a year, a track number) sorts: its whole-number value, or its
// leading number when it is not a whole number ("1a", "1985 ", "12 -"), so that such entries
// still take a sensible place.
std::int32_t NumberForSorting(std::string_view text);

} // namespace orbalon
