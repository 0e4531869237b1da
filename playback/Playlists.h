#pragma once

// An album's ready-made playlist. The program never reads one: it only looks whether one exists
// and hands its path to the player.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The paths looked at, in order: "playlist.m3u", "list.m3u", then the album's shown name with
// ".m3u", each appended to albumDir (which ends in "/").
std::vector<std::string> PlaylistCandidates(std::string_view albumDir, std::string_view albumName);

// The first candidate that is a file, by its name on disk; nothing when none is.
std::optional<std::string> FindAlbumPlaylist(std::string_view albumDir, std::string_view albumName);

} // namespace orbalon
