#pragma once

// Owners of the process's open descriptors: each one closed exactly once, on every path out of
// the scope that opened it, exceptions included. Move-only, so that ownership is always plain.

#include <dirent.h>
#include <string>

namespace orbalon {

// A file descriptor; -1 is none.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // Hands the descriptor over; the owner holds none afterwards.
    int release() noexcept;
    // Closes the descriptor held, if any, and takes fd.
    void reset(int fd = -1) noexcept;
    // Closes now and tells whether that succeeded: for a written file, the last write error may
    // only show here.
    bool close() noexcept;

private:
    int fd_ = -1;
};

// An open folder listing (DIR*); empty when the folder could not be opened.
class FolderHandle {
public:
    FolderHandle() = default;
    // The listing of the folder at path.
    explicit FolderHandle(const std::string& path);
    // A listing of the folder folderFd is open on, from its start. It reads through a descriptor
    // of its own, so folderFd stays open and each listing starts afresh.
    static FolderHandle ListingOf(int folderFd);
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    explicit operator bool() const noexcept { return dir_ != nullptr; }
    // The next entry, "." and ".." included; nullptr at the end, on an error or when empty. Valid
    // until the next call.
    const dirent* next() noexcept;

private:
    explicit FolderHandle(DIR* dir) noexcept : dir_(dir) {}

    DIR* dir_ = nullptr;
};

} // namespace orbalon
