#pragma once

// The player's one way in for commands: what each message to its window does, what a command
// line (its own or one handed over by a second process) does to the playlist, and the requests
// of the session bus, all carried out in the order they came.

#include "platform/WindowProtocol.h"
#include "player/FileWorker.h"
#include "player/PlayerEngine.h"
#include "player/PlayerRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbalon {

// Names are expanded to entries (an .m3u read, each name resolved without regard to case) on a
// file worker, never on the thread that posts, so the window and the bus answer at once however
// slow the storage is. What needs the playlist as those entries leave it (another load, play)
// waits behind them in the order it came; a transport command (stop, pause, next, previous,
// clear, close, a jump, the volume) takes effect at once, on the playlist as it is. A later
// command settles what a load still waiting will do as the order says: a clear drops it, a
// replacing load drops it, a stop keeps a replacing load from playing.
class PlayerCommands {
public:
    // The entries names stand for, relative ones counted from folder; may take as long as the
    // storage does.
    using Expander = std::function<std::vector<std::string>(const std::vector<std::string>& names,
                                                            const std::string& folder)>;

    // close is called for the close command.
    PlayerCommands(PlayerEngine& engine, std::function<void()> close,
                   Expander expand = ExpandNames);
    // Loads not in yet are dropped; a worker still reading is let go.
    ~PlayerCommands();
    PlayerCommands(const PlayerCommands&) = delete;
    PlayerCommands& operator=(const PlayerCommands&) = delete;

    // Takes a request from any thread; returns once it has been carried out or, behind a load,
    // put in line.
    void Post(PlayerRequest request);

    // The window's result: the position for the position query, 1 for a command line taken, 0
    // for everything else (unknown and malformed messages included, which change nothing).
    std::int32_t Answer(const WindowMessage& message);

    // Takes the arguments of a command line started in workingFolder: no file changes nothing,
    // FILE... replaces the playlist and plays, "/Add FILE..." appends. False, with nothing
    // changed, when the arguments cannot be understood.
    bool TakeCommandLine(std::string workingFolder, const std::vector<std::string>& args);

    // Returns once every load taken so far is in, and what waited behind it carried out.
    void Settle();

    // The default expander: each name through ExpandPlaylistName, one resolver for them all.
    static std::vector<std::string> ExpandNames(const std::vector<std::string>& names,
                                                const std::string& folder);

private:
    struct Line;

    void StartLoad(PlayerRequest request);
    // A worker stuck on a load that no longer counts is let go, so later loads do not wait on it.
    void ReplaceStuckWorker();

    std::shared_ptr<Line> line_;
    // Guarded by the line's lock.
    std::unique_ptr<FileWorker> worker_;
};

} // namespace orbalon
