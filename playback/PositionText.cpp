/*
 * Chooses the position label's caption and visibility, leaving the time format to MinutesSeconds.
 */
#include "playback/PositionText.h"

#include "util/TextCodec.h"

#include <cstdio>

namespace orbalon {

std::string MinutesSeconds(std::int32_t positionMs) {
    // 3725000 ms is 3725 s, leaving 5 seconds; its 62 minutes wrap to 2, giving "02:05".
    const int seconds = positionMs / 1000 % 60;
    const int minutes = positionMs / 60000 % 60;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

PositionDisplay PositionText(std::int32_t positionMs, std::string_view artistName) {
    if (positionMs >= 1000)
        return {MinutesSeconds(positionMs), true};
    return {std::string(artistName), CharacterCount(artistName) < kArtistNameFitsBelow};
}

} // namespace orbalon
