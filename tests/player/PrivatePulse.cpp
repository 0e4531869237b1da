#include "PrivatePulse.h"

#include "Waiting.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace player_fixtures {

namespace {

// The server's environment: the test's own, with its folders in dir.
std::vector<std::string> ServerEnvironment(const std::string& dir) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("HOME=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
            !text.starts_with("PULSE_"))
            env.emplace_back(text);
    }
    env.push_back("HOME=" + dir);
    env.push_back("XDG_RUNTIME_DIR=" + dir);
    env.push_back("PULSE_RUNTIME_PATH=" + dir + "/runtime");
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

PrivatePulse::PrivatePulse() : socket_(dir_ / "native") {
    std::vector<std::string> args{"pulseaudio",
                                  "-n",
                                  "--daemonize=no",
                                  "--exit-idle-time=-1",
                                  "--use-pid-file=no",
                                  "--log-target=file:" + (dir_ / "log"),
                                  "-L",
                                  "module-null-sink",
                                  "-L",
                                  "module-native-protocol-unix socket=" + socket_};
    std::vector<std::string> env = ServerEnvironment(dir_.path());
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed =
        posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        pid_ = -1;
        skipped_ = "pulseaudio is not installed";
        return;
    }
    if (!WaitFor([this] { return answers() || waitpid(pid_, nullptr, WNOHANG) == pid_; }) ||
        !answers()) {
        kill();
        skipped_ = "a private pulseaudio server does not start here";
        return;
    }
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
}

PrivatePulse::~PrivatePulse() {
    kill();
    unsetenv("PULSE_SERVER");
}

bool PrivatePulse::answers() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return connected;
}

void PrivatePulse::hold() {
    ::kill(pid_, SIGSTOP);
}

void PrivatePulse::release() {
    ::kill(pid_, SIGCONT);
}

void PrivatePulse::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace player_fixtures
