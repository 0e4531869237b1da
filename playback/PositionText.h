#pragma once

// The playing-position display: minutes and seconds while a track has played a second or more,
// otherwise the current artist's name when it fits the label.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbalon {

// Names of this many characters or more do not fit the label, which is hidden instead.
inline constexpr std::size_t kArtistNameFitsBelow = 6;

struct PositionDisplay {
    std::string caption;
    bool visible = false;

    bool operator==(const PositionDisplay&) const = default;
};

// "mm:ss" of a position in milliseconds; the minutes wrap at 60, hours are not shown.
std::string MinutesSeconds(std::int32_t positionMs);

// What the label shows for the player's position (-1 when nothing plays or there is no player)
// with artistName the text of the artist box.
PositionDisplay PositionText(std::int32_t positionMs, std::string_view artistName);

} // namespace orbalon
