#include "PlayerLauncher.h"

#include "QuietProcess.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace player_fixtures {

pid_t SpawnPlayer(const std::string& program, const std::vector<std::string>& args,
                  const std::string& logPath) {
    std::vector<std::string> argv{program, "--output", "null"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers = ArgvPointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // A process group of its own: a player stopped by a test must not be woken (and hung up on)
    // by the kernel when some other process of the test run's group ends.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

} // namespace player_fixtures
