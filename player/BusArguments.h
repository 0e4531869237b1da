#pragma once

// What the arguments of a call on the session bus ask the player for. Any client of the bus
// chooses them, so each is checked here before it becomes a request: nothing comes back for
// arguments that ask for nothing or that the player refuses.

#include "player/PlayerEngine.h"
#include "player/PlayerRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

// The track id the bus shows for the current entry (or for none).
std::string TrackIdOf(const PlayerStatus& status);

// Volume: a number; past either end it is that end. Nothing for NaN.
std::optional<PlayerRequest> VolumeRequest(double volume);
// Seek: a jump by offset microseconds from where the entry is heard.
PlayerRequest JumpRequest(std::int64_t offset);
// SetPosition: only for the current entry, by its id, at a position within it (lengthUs 0 when
// its length is not known yet).
std::optional<PlayerRequest> PositionRequest(std::string_view trackId, std::int64_t position,
                                             const PlayerStatus& status, std::int64_t lengthUs);
// OpenUri: a file:// URL naming an absolute path; nothing for any other URI.
std::optional<PlayerRequest> OpenRequest(std::string_view uri);

} // namespace orbalon
