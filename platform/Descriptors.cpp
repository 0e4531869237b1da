#include "platform/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace orbalon {

int UniqueFd::release() noexcept {
    return std::exchange(fd_, -1);
}

void UniqueFd::reset(int fd) noexcept {
    close();
    fd_ = fd;
}

bool UniqueFd::close() noexcept {
    // The descriptor is gone after close() even when it reports EINTR: never close it twice.
    return fd_ < 0 || ::close(release()) == 0;
}

FolderHandle::FolderHandle(const std::string& path) : dir_(::opendir(path.c_str())) {}

FolderHandle FolderHandle::ListingOf(int folderFd) {
    // A fresh open of the folder, not a dup: a dup would share the reading position, and a second
    // listing through the same folder would start at the end of the first.
    UniqueFd own(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own)
        return {};
    DIR* dir = ::fdopendir(own.get());
    if (dir == nullptr)
        return {};
    own.release(); // the listing owns it now
    return FolderHandle(dir);
}

FolderHandle::~FolderHandle() {
    if (dir_ != nullptr)
        ::closedir(dir_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (dir_ != nullptr)
            ::closedir(dir_);
        dir_ = std::exchange(other.dir_, nullptr);
    }
    return *this;
}

const dirent* FolderHandle::next() noexcept {
    return dir_ != nullptr ? ::readdir(dir_) : nullptr;
}

} // namespace orbalon
