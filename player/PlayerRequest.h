#pragma once

// One thing asked of the player, by its window's messages, a handed-over command line or the
// session bus alike: every side turns what it was sent into these, and PlayerCommands carries
// them out in the order they came.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbalon {

enum class PlayerAction {
    Previous,
    // Starts the current entry from its beginning.
    Play,
    // Pauses while playing, resumes while paused.
    TogglePause,
    Stop,
    Next,
    StopWithFadeout,
    Close,
    ClearPlaylist,
    // Resumes while paused, plays while stopped.
    Resume,
    // Pauses while playing; nothing otherwise.
    Pause,
    // Pauses or resumes; plays while stopped.
    PlayPause,
    // Appends the entries names stand for.
    Add,
    // The playlist becomes the entries names stand for, and its first entry plays.
    Replace,
    // Jumps by microseconds from the position heard now.
    JumpBy,
    // Jumps to microseconds into entry, while that entry is still the current one.
    JumpTo,
    SetVolume,
};

struct PlayerRequest {
    PlayerAction action = PlayerAction::Stop;
    // Add and Replace: the names as given, relative ones counted from folder; an .m3u stands for
    // its entries.
    std::vector<std::string> names{};
    std::string folder{};
    std::int64_t microseconds = 0;
    std::size_t entry = 0;
    double volume = 1.0;
};

} // namespace orbalon
