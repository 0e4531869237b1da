/*
 * Starts, waits for and stops child processes, and reads their processor use from /proc. Spawn
 * gives a process number that the caller must pass on to ExitedWithin or Stop, or reap with
 * waitpid, so that no zombie is left. Waiting is done by polling, which allows a time limit.
 */
#include "Processes.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bench_fixtures {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged. The closing null ends the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The environment with the settings over it.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // The name keeps its equals sign, so a setting for HOMEPAGE does not replace HOME.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& s : settings)
            replaced = replaced || s.starts_with(name);
        if (!replaced)
            result.push_back(entry);
    }
    result.insert(result.end(), settings.begin(), settings.end());
    return result;
}

} // namespace

pid_t Spawn(const std::vector<std::string>& args, const std::string& log,
            const std::vector<std::string>& settings) {
    std::vector<std::string> argStrings = args;
    std::vector<std::string> envStrings = Environment(settings);
    const auto argv = Pointers(argStrings);
    const auto envp = Pointers(envStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order added: stdout must already be the log when stderr is made a
    // copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Only for children of this process. waitpid gives 0 while the child runs; any other result, an
// error included, ends the wait with true. The exit status is dropped.
bool ExitedWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

void Stop(pid_t pid) {
    // To kill, 0 or a negative number means a group of processes, and -1 every process it may
    // signal, so the -1 of a failed Spawn must not get through.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    if (!ExitedWithin(pid, std::chrono::seconds(5))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// Gives an empty string when the log cannot be opened or has no text.
std::string LastLineOf(const std::string& log) {
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

ProcessorUse ProcessorUseOf(pid_t pid) {
    ProcessorUse use;
    std::error_code gone;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    // With the error code given, a process that is gone yields no entries instead of an exception,
    // and the use stays zero.
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        // Time on a processor, time waiting for one, and the times it was put on one.
        std::ifstream schedstat(task.path() / "schedstat");
        std::int64_t onCpu = 0, waiting = 0, runs = 0;
        // A thread that ends during the walk fails this read and adds nothing.
        if (schedstat >> onCpu >> waiting >> runs) {
            use.nanoseconds += onCpu;
            use.runs += runs;
        }
    }
    return use;
}

} // namespace bench_fixtures
