#pragma once

// Starting the helper programs the player's tests need (encoders, file system views), with
// nothing on their standard input and output.

#include <string>
#include <sys/types.h>
#include <vector>

namespace player_fixtures {

// Starts argv[0], looked up on PATH, with argv; -1 when it cannot be started (not installed).
pid_t SpawnQuietly(std::vector<std::string> argv);

// The argument list as the process start takes it, ending in a null; it points into argv.
inline std::vector<char*> ArgvPointers(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (auto& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace player_fixtures
