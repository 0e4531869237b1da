/*
 * Mounts a view of a source folder through a helper process and lets a test stall it and let it
 * answer again. The signal is a flag file beside the mount point: Stall() creates it and Answer()
 * removes it. The constructor records in whyNot_ what kept the view from mounting.
 */
#include "StalledShare.h"

#include "QuietProcess.h"
#include "Waiting.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace player_fixtures {

namespace {

dev_t DeviceOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

} // namespace

StalledShare::StalledShare(const std::string& source) {
    const std::string program = ORBALON_STALLFS_PROGRAM;
    if (program.empty()) {
        whyNot_ = "stallfs is not built (it needs libfuse3)";
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot_ = "/dev/fuse cannot be used here";
        return;
    }
    char base[] = "/tmp/orbalon-share-XXXXXX";
    if (!::mkdtemp(base)) {
        whyNot_ = "no temporary folder for the view";
        return;
    }
    base_ = base;
    mountPoint_ = base_ + "/view";
    flag_ = base_ + "/stalled";
    ::mkdir(mountPoint_.c_str(), 0700);
    // The flag lies in base_, outside the view, so it can be removed while the view is stalled.
    server_ = SpawnQuietly({program, source, mountPoint_, "--flag", flag_, "--closes"});
    if (server_ < 0 || !WaitFor([&] { return Mounted(); }, std::chrono::seconds(10)))
        whyNot_ = "stallfs did not mount its view (is fusermount3 there?)";
}

StalledShare::~StalledShare() {
    // Comes first, so that the stat in Mounted() and the unmount meet a view whose flag is gone.
    Answer();
    if (server_ > 0) {
        if (Mounted()) {
            const pid_t unmount = SpawnQuietly({"fusermount3", "-u", "-z", mountPoint_});
            if (unmount > 0)
                ::waitpid(unmount, nullptr, 0);
        }
        if (!WaitFor([&] { return ::waitpid(server_, nullptr, WNOHANG) == server_; })) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
    }
    // rmdir takes only empty folders, so a view that is still mounted is not emptied through its
    // mount point.
    if (!base_.empty()) {
        ::rmdir(mountPoint_.c_str());
        ::rmdir(base_.c_str());
    }
}

std::string StalledShare::operator/(const std::string& relative) const {
    return mountPoint_ + "/" + relative;
}

bool StalledShare::Mounted() const {
    // A mounted file system has its own device number, so the two differ only once the view is up.
    // If neither path can be read, both give 0 and count as not mounted.
    return DeviceOf(mountPoint_) != DeviceOf(base_);
}

void StalledShare::Stall() {
    const int fd = ::open(flag_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void StalledShare::Answer() {
    if (!flag_.empty())
        ::unlink(flag_.c_str());
}

} // namespace player_fixtures
