/*
 * Reads a process's resident memory and its number of open descriptors from its folder in /proc.
 */
#include "ProcessFacts.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace player_load {

namespace {

std::string ProcPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

} // namespace

std::optional<std::int64_t> ResidentKilobytes(pid_t pid) {
    std::ifstream status(ProcPath(pid, "status"));
    constexpr std::string_view kField = "VmRSS:";
    // A file that did not open ends the loop at once, and the result is nothing.
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(kField))
            return std::stoll(line.substr(kField.size())); // "VmRSS:     6800 kB"
    }
    return std::nullopt;
}

std::optional<std::size_t> OpenDescriptorCount(pid_t pid) {
    std::error_code error;
    // Asked about the calling process, the count includes the descriptor that this listing holds
    // open, so compare it only with counts taken here.
    std::filesystem::directory_iterator entries(ProcPath(pid, "fd"), error);
    if (error)
        return std::nullopt;
    std::size_t count = 0;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error)
            return std::nullopt;
        ++count;
    }
    return count;
}

} // namespace player_load
