/*
 * Starts a PulseAudio server in a temporary folder and waits for its socket to appear. server_ is
 * the one sign of success: it is positive while the server is held and -1 after any failure, with
 * the reason in why_. The destructor stops the server before deleting the folder that holds its
 * socket and log.
 */
#include "PrivatePulse.h"

#include "Processes.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace bench_fixtures {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

} // namespace

PrivatePulse::PrivatePulse() {
    char templ[] = "/tmp/orbalon-pulse-XXXXXX";
    if (::mkdtemp(templ) == nullptr) {
        why_ = "no temporary folder for the sound server";
        return;
    }
    work_ = templ;
    socket_ = work_ + "/native";
    const std::string runtime = work_ + "/run", log = work_ + "/pulseaudio.log";
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    // No configuration files, no session bus, no idle exit: only the null sink and the socket.
    server_ = Spawn(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--disable-shm=yes", "--log-target=stderr", "-L", "module-null-sink", "-L",
         "module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
        log,
        {"XDG_RUNTIME_DIR=" + runtime, "XDG_CONFIG_HOME=" + work_ + "/config", "HOME=" + work_});
    const auto end = std::chrono::steady_clock::now() + kStartTimeout;
    // Setting server_ to -1 ends the loop, both after a timeout and when the server has exited by
    // itself. In the second case waitpid has already reaped it, so Stop is not needed.
    while (server_ > 0 && !std::filesystem::exists(socket_)) {
        if (std::chrono::steady_clock::now() > end) {
            Stop(server_);
            server_ = -1;
        } else if (::waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (server_ <= 0)
        why_ = "no PulseAudio server (the Debian package pulseaudio) could be started: " +
               LastLineOf(log);
}

PrivatePulse::~PrivatePulse() {
    // Also right after a failed start, as Stop ignores -1.
    Stop(server_);
    if (!work_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }
}

} // namespace bench_fixtures
