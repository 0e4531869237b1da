/*
 * Starts a program with the caller's environment and its input and output on /dev/null, while
 * standard error stays the caller's. Whoever gets the pid must wait for it, as nothing here reaps
 * the child.
 */
#include "QuietProcess.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace player_fixtures {

pid_t SpawnQuietly(std::vector<std::string> argv) {
    std::vector<char*> pointers = ArgvPointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

} // namespace player_fixtures
