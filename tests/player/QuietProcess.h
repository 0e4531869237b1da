#pragma once

// Starting the tools the player's tests lean on (encoders, a FUSE view, fusermount3), found on
// PATH, with their standard input and output on /dev/null.

#include <string>
#include <sys/types.h>
#include <vector>

namespace player_fixtures {

// The started process, or -1 when it cannot be started (not installed).
pid_t SpawnQuietly(std::vector<std::string> command);

// Runs the command to its end; its exit status, or -1 when it cannot be started.
int RunQuietly(std::vector<std::string> command);

} // namespace player_fixtures
