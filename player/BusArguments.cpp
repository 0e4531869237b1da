/*
 * Turns the raw arguments of bus calls into player requests, or into nothing when they are
 * refused.
 */
#include "player/BusArguments.h"

#include "player/TrackMetadata.h"

#include <algorithm>
#include <cmath>

namespace orbalon {

namespace {

constexpr std::string_view kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
constexpr std::string_view kTrackIdPrefix = "/org/mpris/MediaPlayer2/orbalon/track/";

} // namespace

std::string TrackIdOf(const PlayerStatus& status) {
    return status.current ? std::string(kTrackIdPrefix) + std::to_string(*status.current)
                          : std::string(kNoTrack);
}

// NaN is turned away first because clamp, built on comparisons, would hand it through; 1.7 becomes
// 1.0 and -0.2 becomes 0.0.
std::optional<PlayerRequest> VolumeRequest(double volume) {
    if (std::isnan(volume))
        return std::nullopt;
    return PlayerRequest{.action = PlayerAction::SetVolume, .volume = std::clamp(volume, 0.0, 1.0)};
}

PlayerRequest JumpRequest(std::int64_t offset) {
    return {.action = PlayerAction::JumpBy, .microseconds = offset};
}

// The id is rebuilt from the status and compared as text, so one that names another entry is
// refused. A position equal to the length still passes; with lengthUs 0 there is no upper bound.
// The request carries the entry number the position was checked against.
std::optional<PlayerRequest> PositionRequest(std::string_view trackId, std::int64_t position,
                                             const PlayerStatus& status, std::int64_t lengthUs) {
    if (!status.current || trackId != TrackIdOf(status) || position < 0 ||
        (lengthUs > 0 && position > lengthUs))
        return std::nullopt;
    return PlayerRequest{
        .action = PlayerAction::JumpTo, .microseconds = position, .entry = *status.current};
}

std::optional<PlayerRequest> OpenRequest(std::string_view uri) {
    auto path = PathOfFileUrl(uri);
    if (!path || !path->starts_with('/'))
        return std::nullopt;
    return PlayerRequest{.action = PlayerAction::Replace, .names = {std::move(*path)}};
}

} // namespace orbalon
