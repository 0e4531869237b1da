#pragma once

// The programs the benchmarks start beside themselves (a share's server, a sound server, a peer
// player), and what the kernel tells of their use of the processor.

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench_fixtures {

// Starts args[0], looked up on PATH, with the environment and the extra "NAME=value" settings
// over it, stdout and stderr appended to log; -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log,
            const std::vector<std::string>& settings = {});

// Reaps the process when it ends within limit; false when it is still running.
bool ExitedWithin(pid_t pid, std::chrono::milliseconds limit);

// Asks the process to end, then kills it when it has not within a few seconds; reaps it.
void Stop(pid_t pid);

// The last line of a log that is not empty: why a program did not start, as it said.
std::string LastLineOf(const std::string& log);

// What all threads of a process have used so far.
struct ProcessorUse {
    std::int64_t nanoseconds = 0;
    // Times a thread was put on a processor: each wake-up, and each return after being preempted.
    std::int64_t runs = 0;

    ProcessorUse operator-(const ProcessorUse& earlier) const {
        return {nanoseconds - earlier.nanoseconds, runs - earlier.runs};
    }
};
ProcessorUse ProcessorUseOf(pid_t pid);

} // namespace bench_fixtures
