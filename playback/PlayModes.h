#pragma once

// The rules of the play commands that need no window: the Alt add mode, where previous and next
// from here move the selection, what one run of the track queue does, and the command lines that
// hand a file to the player.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The add mode of the play commands: on while Alt is held, as the key events tell it.
struct PlayMode {
    bool AddMode = false;
    bool LastAltState = false;
};

// How the waiting track queue runs once the player's window exists: only the checked tracks or
// every one, and appended or replacing the player's playlist.
struct QueueSettings {
    bool QueueCheckedOnly = false;
    bool QueueAppend = false;
};

// One key event's Alt state against the last one. The add mode follows only a change of the key,
// so a command that has switched the mode off keeps it off while Alt stays down.
void TrackAltState(bool altDown, bool& addMode, bool& lastAltState);

// The entry that previous from here selects: the one above the selection; nothing at the first
// entry or without a selection. selected is -1 when nothing is selected.
std::optional<int> PreviousFromHere(int selected);
// The entry that next from here selects: the one below the selection, the first one when nothing
// is selected; nothing at the last entry or in an empty list.
std::optional<int> NextFromHere(int selected, int count);

// What one run of the track queue sends, in this order: a cleared playlist, one added file per
// track (list order), then play.
struct QueueRun {
    bool clearFirst = false;
    std::vector<int> tracks;
    bool playAfter = false;

    bool operator==(const QueueRun&) const = default;
};

// The run over a list whose entries carry the given check marks. checkedOnly takes only the
// checked entries; append neither clears before nor plays after. Play follows only when a track
// was added.
QueueRun PlanQueueRun(const std::vector<bool>& checked, bool checkedOnly, bool append);

// The player's arguments that play fileName in place of its playlist: the name, or none (which
// only starts the player) for an empty name.
std::vector<std::string> OpenParameters(std::string_view fileName);
// The player's arguments that append fileName to its playlist: "/Add" and the name.
std::vector<std::string> AddParameters(std::string_view fileName);

} // namespace orbalon
