#pragma once

// The player's side of the window protocol: what each message to its window does, and what a
// command line (its own or one handed over by a second process) does to the playlist.

#include "platform/WindowProtocol.h"
#include "player/PlayerEngine.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orbalon {

// Carries out one message and gives the window's result: the position for the position query,
// 1 for an accepted hand-over, 0 for everything else (unknown and malformed messages included,
// which change nothing). close is called for the close command.
std::int32_t AnswerMessage(const WindowMessage& message, PlayerEngine& engine,
                           const std::function<void()>& close);

// Applies the arguments of a command line started in workingFolder: no file changes nothing,
// FILE... replaces the playlist and plays, "/Add FILE..." appends; relative names count from
// workingFolder and an .m3u stands for its entries. False, with nothing changed, when the
// arguments cannot be understood.
bool ApplyCommandLine(PlayerEngine& engine, std::string_view workingFolder,
                      const std::vector<std::string>& args);

} // namespace orbalon
