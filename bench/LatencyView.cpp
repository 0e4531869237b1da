/*
 * Runs latencyfs as a child process over a source folder and waits until its mount appears. The
 * constructor checks what it needs, makes a temporary folder for mount point, log and counts, then
 * starts the server; a failed step leaves a reason in why_ instead of throwing. Unmount ends the
 * server before reading the counts, and the destructor calls it before deleting the folder.
 */
#include "LatencyView.h"

#include "Processes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench_fixtures {

namespace {

constexpr auto kMountTimeout = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

// ORBALON_LATENCYFS when set, else the one the build found.
std::string LatencyFsProgram() {
    if (const char* given = std::getenv("ORBALON_LATENCYFS"); given != nullptr && *given != '\0')
        return given;
    return ORBALON_LATENCYFS;
}

// The mount point lies on another device than its parent once the view is up.
bool IsMountPoint(const std::string& path) {
    // Before the mount both paths lie on the same device. A failed stat counts as not mounted.
    struct stat self, parent;
    return ::stat(path.c_str(), &self) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

// latencyfs writes its counts as one flat JSON object of names and whole numbers.
std::map<std::string, double> ReadCounts(const std::string& file) {
    // A file that cannot be opened reads as empty text and so gives an empty map.
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, double> counts;
    const std::regex pair("\"(\\w+)\":\\s*(\\d+)");
    for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it)
        counts[(*it)[1]] = std::stod((*it)[2]);
    return counts;
}

} // namespace

LatencyView::LatencyView(const std::string& source, int delayMs, Lookups lookups) {
    const std::string program = LatencyFsProgram();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = "FUSE is unavailable (no usable /dev/fuse)";
        return;
    }
    // Read access is enough, since the program is handed to python3 as a script.
    if (program.empty() || ::access(program.c_str(), R_OK) != 0) {
        why_ = "latencyfs not found (set ORBALON_LATENCYFS)";
        return;
    }
    char templ[] = "/tmp/orbalon-share-XXXXXX";
    if (::mkdtemp(templ) == nullptr) {
        why_ = "no temporary folder for the mount point";
        return;
    }
    // Set only once the folder exists; the destructor takes an empty work_ to mean there is
    // nothing to delete.
    work_ = templ;
    mountPoint_ = work_ + "/view";
    statsFile_ = work_ + "/stats.json";
    std::filesystem::create_directory(mountPoint_);
    const std::string log = work_ + "/latencyfs.log";
    std::vector<std::string> command{"/usr/bin/python3", program,      source,
                                     mountPoint_,        "--delay-ms", std::to_string(delayMs),
                                     "--stats",          statsFile_};
    if (lookups == Lookups::Serial)
        command.push_back("--serial-lookups");
    server_ = Spawn(command, log);
    mounted_ = server_ > 0 && WaitForMount();
    if (!mounted_)
        why_ = "FUSE is unavailable: latencyfs did not mount (" + LastLineOf(log) + ")";
}

// Ends in one of three ways: the mount shows up, the server exits first, or the time runs out.
// After a timeout server_ still holds the running process, which Unmount later ends.
bool LatencyView::WaitForMount() {
    const auto end = std::chrono::steady_clock::now() + kMountTimeout;
    while (std::chrono::steady_clock::now() < end) {
        if (IsMountPoint(mountPoint_))
            return true;
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            // waitpid has reaped the process, so its number must not be waited for or signalled
            // again.
            server_ = -1;
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

// Can be called repeatedly: once server_ is -1, a further call just reads the counts again.
std::map<std::string, double> LatencyView::Unmount() {
    if (server_ > 0) {
        if (mounted_) {
            const pid_t helper = Spawn({"fusermount3", "-u", mountPoint_}, work_ + "/unmount.log");
            if (helper > 0)
                ExitedWithin(helper, std::chrono::seconds(10));
        }
        // Unmounting lets the server end by itself; it is killed when it has not done so within
        // ten seconds.
        if (!ExitedWithin(server_, std::chrono::seconds(10))) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
        mounted_ = false;
    }
    return ReadCounts(statsFile_);
}

LatencyView::~LatencyView() {
    // Must come before remove_all, which would otherwise walk through the mounted view into the
    // source folder.
    Unmount();
    if (!work_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }
}

} // namespace bench_fixtures
