#pragma once

// What /proc tells about another process of the same user: how much memory it holds and how many
// descriptors it has open, to see that a long-running process stays flat.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace player_load {

// VmRSS of the process in kilobytes; nothing when the process is gone or the line is missing.
std::optional<std::int64_t> ResidentKilobytes(pid_t pid);

// Entries of /proc/PID/fd; nothing when the folder cannot be read.
std::optional<std::size_t> OpenDescriptorCount(pid_t pid);

} // namespace player_load
