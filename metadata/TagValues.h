#pragma once

// The values of tag texts that are read the same in every tag format.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbalon {

// The number before a "/" (the count of tracks after it), as a whole: "3/12" and "03" give 3,
// "3 /12" and "A1" give 0; 0 too for a number that does not fit the byte.
std::uint8_t TrackNumberOf(std::string_view text);

// The year a date text opens with, as its four digits ("2004-05-01" and "2004" give "2004");
// empty when it does not open with four digits.
std::string YearOf(std::string_view date);

} // namespace orbalon
