#pragma once

// The player's side of the window protocol: what each message to its window does, and what a
// command line (its own or one handed over by a second process) does to the playlist.

#include "platform/WindowProtocol.h"
#include "player/PlayerEngine.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orbalon {

// Carries out the messages to the player's window in the order they come. Names to expand (an
// added file, a command line) are expanded on a thread of its own, so that the window answers
// every message at once however long a playlist is; commands that come meanwhile wait behind
// them, so that the order holds. The position is answered at once, from the engine as it is.
class PlayerCommands {
public:
    // close is called for the close command.
    PlayerCommands(PlayerEngine& engine, std::function<void()> close);
    // What has not been carried out yet is dropped.
    ~PlayerCommands();
    PlayerCommands(const PlayerCommands&) = delete;
    PlayerCommands& operator=(const PlayerCommands&) = delete;

    // The window's result: the position for the position query, 1 for a command line taken, 0
    // for everything else (unknown and malformed messages included, which change nothing).
    std::int32_t Answer(const WindowMessage& message);

    // Takes the arguments of a command line started in workingFolder: no file changes nothing,
    // FILE... replaces the playlist and plays, "/Add FILE..." appends; relative names count from
    // workingFolder and an .m3u stands for its entries. False, with nothing changed, when the
    // arguments cannot be understood.
    bool TakeCommandLine(std::string workingFolder, const std::vector<std::string>& args);

    // Returns once everything taken so far has been carried out.
    void Settle();

private:
    // Now, unless earlier work still waits: then after it.
    void InOrder(std::function<void()> work);
    // On the commands' own thread, after everything taken before.
    void Later(std::function<void()> work);
    void RunWaitingWork();
    std::int32_t AnswerCopyData(const WindowMessage& message);

    PlayerEngine& engine_;
    std::function<void()> close_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> waiting_;
    bool working_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace orbalon
