/*
 * Works out selection moves, queue runs and player arguments from plain values; TrackAltState
 * alone changes its caller's state, through the two references.
 */
#include "playback/PlayModes.h"

namespace orbalon {

void TrackAltState(bool altDown, bool& addMode, bool& lastAltState) {
    if (altDown == lastAltState)
        return;
    addMode = altDown;
    lastAltState = altDown;
}

std::optional<int> PreviousFromHere(int selected) {
    if (selected > 0)
        return selected - 1;
    return std::nullopt;
}

std::optional<int> NextFromHere(int selected, int count) {
    // With selected -1, a count of 3 gives entry 0, while a count of 0 fails the test (-1 < -1)
    // and gives nothing.
    if (selected < count - 1)
        return selected + 1;
    return std::nullopt;
}

QueueRun PlanQueueRun(const std::vector<bool>& checked, bool checkedOnly, bool append) {
    QueueRun run;
    run.clearFirst = !append;
    for (std::size_t i = 0; i < checked.size(); ++i) {
        if (!checkedOnly || checked[i])
            run.tracks.push_back(static_cast<int>(i));
    }
    run.playAfter = !append && !run.tracks.empty();
    return run;
}

std::vector<std::string> OpenParameters(std::string_view fileName) {
    if (fileName.empty())
        return {};
    return {std::string(fileName)};
}

std::vector<std::string> AddParameters(std::string_view fileName) {
    return {"/Add", std::string(fileName)};
}

} // namespace orbalon
