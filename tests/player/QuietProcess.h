#pragma once

// Starting the helper programs the player's tests need (encoders, file system views), with
// nothing on their standard input and output.

#include <string>
#include <sys/types.h>
#include <vector>

namespace player_fixtures {

// Starts argv[0], looked up on PATH, with argv; -1 when it cannot be started (not installed).
pid_t SpawnQuietly(std::vector<std::string> argv);

} // namespace player_fixtures
