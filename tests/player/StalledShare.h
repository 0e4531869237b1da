#pragma once

// A folder seen as a network share whose server can be made to go away: a stallfs view of it
// whose requests (lookups, listings, opens, reads, and the flush of each close) wait, unanswered,
// while the share is stalled.

#include <optional>
#include <string>
#include <sys/types.h>

namespace player_fixtures {

class StalledShare {
public:
    // Mounts a view of source, answering; see WhyNot.
    explicit StalledShare(const std::string& source);
    // Answers again, so that no reader is left waiting, and unmounts.
    ~StalledShare();
    StalledShare(const StalledShare&) = delete;
    StalledShare& operator=(const StalledShare&) = delete;

    // Nothing when the view is mounted; otherwise why not (no stallfs built, no FUSE).
    const std::optional<std::string>& WhyNot() const { return whyNot_; }
    // The view's folder: source's files are seen below it.
    const std::string& path() const { return mountPoint_; }
    // path() + "/" + relative.
    std::string operator/(const std::string& relative) const;

    void Stall();
    void Answer();

private:
    bool Mounted() const;

    std::string base_;
    std::string mountPoint_;
    std::string flag_;
    pid_t server_ = -1;
    std::optional<std::string> whyNot_;
};

} // namespace player_fixtures
