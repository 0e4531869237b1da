#include "platform/TrustedProgram.h"

#include "platform/FileSystem.h"

#include <climits>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orbalon {

namespace {

// As the kernel allows when it follows links itself.
constexpr int kMaxLinks = 40;

// Owned by this user or by root, and writable by neither the group nor others.
bool IsClosedToOthers(const struct stat& st) {
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The names of a path in order; empty names and "." are no step at all, except that a path ending
// in "/" or "/." ends in ".", which only a folder has: such a path never names a program.
void PushNamesInFront(std::string_view path, std::deque<std::string>& names) {
    std::deque<std::string> ahead;
    for (std::string_view rest = path; !rest.empty();) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string_view name = rest.substr(0, slash);
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        if (!name.empty() && name != ".")
            ahead.emplace_back(name);
    }
    if (path.ends_with('/') || path.ends_with("/."))
        ahead.emplace_back(".");
    names.insert(names.begin(), ahead.begin(), ahead.end());
}

// The link's own text, read through the descriptor that was opened on the link itself.
std::optional<std::string> LinkTarget(int linkFd) {
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(linkFd, "", target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    return target;
}

std::optional<UniqueFd> CheckedRoot() {
    UniqueFd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!root || ::fstat(root.get(), &st) != 0 || !IsClosedToOthers(st))
        return std::nullopt;
    return root;
}

// One walk from the root to the program, holding the last folder checked.
class Walk {
public:
    explicit Walk(std::string_view path) { PushNamesInFront(path, names_); }

    std::optional<UniqueFd> Program() {
        auto root = CheckedRoot();
        if (!root)
            return std::nullopt;
        folder_ = std::move(*root);
        while (!names_.empty()) {
            const std::string name = std::move(names_.front());
            names_.pop_front();
            UniqueFd entry(::openat(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat st;
            if (!entry || ::fstat(entry.get(), &st) != 0)
                return std::nullopt;
            if (S_ISLNK(st.st_mode)) {
                if (!FollowLink(entry.get()))
                    return std::nullopt;
            } else if (!IsClosedToOthers(st)) {
                return std::nullopt;
            } else if (names_.empty()) {
                return IsRunnable(entry.get(), st) ? std::optional(std::move(entry)) : std::nullopt;
            } else if (S_ISDIR(st.st_mode)) {
                folder_ = std::move(entry);
            } else {
                return std::nullopt;
            }
        }
        // The path named a folder (or the root).
        return std::nullopt;
    }

private:
    // The link lies in a folder already checked, so its text is what a trusted owner wrote; the
    // walk goes on through its target, from the root when the target is absolute.
    bool FollowLink(int linkFd) {
        const auto target = LinkTarget(linkFd);
        if (!target || ++links_ > kMaxLinks)
            return false;
        PushNamesInFront(*target, names_);
        if (target->front() != '/')
            return true;
        auto root = CheckedRoot();
        if (!root)
            return false;
        folder_ = std::move(*root);
        return true;
    }

    static bool IsRunnable(int fd, const struct stat& st) {
        return S_ISREG(st.st_mode) && ::faccessat(fd, "", X_OK, AT_EMPTY_PATH) == 0;
    }

    std::deque<std::string> names_;
    UniqueFd folder_;
    int links_ = 0;
};

} // namespace

std::optional<UniqueFd> OpenTrustedProgram(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string absolute =
        path.front() == '/' ? std::string(path) : WorkingFolder() + "/" + std::string(path);
    // A working folder that has no name any more cannot be checked from the root.
    if (absolute.front() != '/')
        return std::nullopt;
    return Walk(absolute).Program();
}

} // namespace orbalon
