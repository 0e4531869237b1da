/*
 * Runs pulseaudio as a child process in a fresh temporary folder and points PULSE_SERVER at its
 * socket for as long as the object lives. The constructor sets the paths first, because start()
 * builds the command line, environment and log name from them, and changes the variable only once
 * the server answers. pid_ ties the methods together: it goes back to -1 when the child has been
 * reaped, which makes later calls of kill() do nothing.
 */
#include "PrivatePulse.h"

#include "QuietProcess.h"
#include "Waiting.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace player_fixtures {

namespace {

constexpr const char* kServerVariable = "PULSE_SERVER";

// The server's environment: the caller's own, with its folders in dir and no other server named.
std::vector<std::string> ServerEnvironment(const std::string& dir) {
    std::vector<std::string> env;
    // Inherited values are dropped before the new ones are added, so no name appears twice in the
    // list. The PULSE_ prefix also removes PULSE_SERVER.
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("HOME=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
            !text.starts_with("XDG_CONFIG_HOME=") && !text.starts_with("PULSE_"))
            env.emplace_back(text);
    }
    env.push_back("HOME=" + dir);
    env.push_back("XDG_RUNTIME_DIR=" + dir);
    env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
    env.push_back("PULSE_RUNTIME_PATH=" + dir + "/runtime");
    return env;
}

// What the server said last before it gave up: why it did not start.
std::string LastWordsIn(const std::string& log) {
    // Keeps the last line that is not empty; a log that cannot be opened gives an empty string.
    std::ifstream in(log);
    std::string said;
    for (std::string line; std::getline(in, line);)
        said = line.empty() ? said : line;
    return said;
}

} // namespace

PrivatePulse::PrivatePulse() {
    // Below the system's temporary folder, made for this user alone: a socket's path must stay
    // short, and only the caller may reach the server.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbalon-pulse-XXXXXX");
    // mkdtemp replaces the X's inside pattern itself, so the name is copied to dir_ only
    // afterwards. On failure dir_ stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        skipped_ = "no temporary folder for the sound server";
        return;
    }
    dir_ = pattern;
    socket_ = dir_ + "/native";
    address_ = "unix:" + socket_;
    if (!start())
        return;
    if (const char* former = std::getenv(kServerVariable))
        formerServer_ = former;
    ::setenv(kServerVariable, address_.c_str(), 1);
    named_ = true;
}

PrivatePulse::~PrivatePulse() {
    // The server ends before its folder is removed, so it cannot write there during the removal.
    kill();
    if (named_ && formerServer_)
        ::setenv(kServerVariable, formerServer_->c_str(), 1);
    else if (named_)
        ::unsetenv(kServerVariable);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool PrivatePulse::start() {
    const std::string log = dir_ + "/log";
    // No configuration files, no session bus, no idle exit: only the null sink and the socket.
    std::vector<std::string> args{"pulseaudio",
                                  "-n",
                                  "--daemonize=no",
                                  "--exit-idle-time=-1",
                                  "--use-pid-file=no",
                                  "--disable-shm=yes",
                                  "--log-target=file:" + log,
                                  "-L",
                                  "module-null-sink",
                                  "-L",
                                  "module-native-protocol-unix socket=" + socket_};
    // ArgvPointers points into these strings, so args and env must stay alive and unchanged until
    // the spawn call returns.
    std::vector<std::string> env = ServerEnvironment(dir_);
    auto argv = ArgvPointers(args);
    auto envp = ArgvPointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    const int failed =
        posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        // A failed spawn leaves the pid unspecified; -1 keeps kill() from signalling some other
        // process.
        pid_ = -1;
        skipped_ = "pulseaudio (the Debian package pulseaudio) is not installed";
        return false;
    }
    bool ended = false;
    // Polls for either outcome: a child that has exited, reaped here by waitpid, or a socket that
    // accepts. Watching for the exit spares waiting out the time limit when the server gives up
    // early.
    WaitFor([&] {
        ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return ended || answers();
    });
    if (ended)
        pid_ = -1;
    // A wait that ran out leaves ended false, so the socket is asked once more. In that case the
    // child is still running and kill() has to end it before the log is read.
    if (ended || !answers()) {
        kill();
        skipped_ = "a private pulseaudio server does not start here: " + LastWordsIn(log);
        return false;
    }
    return true;
}

bool PrivatePulse::answers() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte is held back so that the zeroed array keeps its terminating null. On Linux sun_path
    // has 108 bytes; a socket such as /tmp/orbalon-pulse-Ab12Cd/native takes 32.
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
    // Makes a second call harmless, and matters because kill(2) takes 0 and -1 to mean groups of
    // processes.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    // Waits without a limit, which SIGKILL permits even for a server stopped by hold(), and leaves
    // no zombie behind.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace player_fixtures
