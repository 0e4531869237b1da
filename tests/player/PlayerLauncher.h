#pragma once

// Starting the real orbalon-player from a test or benchmark, on its silent sink.

#include <string>
#include <sys/types.h>
#include <vector>

namespace player_fixtures {

// Starts program with "--output null" and args, in a process group of its own, stdin on
// /dev/null and stderr appended to logPath; its pid, or -1 when it could not be started.
pid_t SpawnPlayer(const std::string& program, const std::vector<std::string>& args,
                  const std::string& logPath);

} // namespace player_fixtures
