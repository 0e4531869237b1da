#include "platform/Shell.h"

#include "platform/Descriptors.h"
#include "platform/FileSystem.h"
#include "platform/TrustedProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace orbalon {

namespace {

// PATH when the environment has none.
constexpr std::string_view kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool HoldsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

} // namespace

bool IsTrustedProgram(const std::string& path) {
    return OpenTrustedProgram(path).has_value();
}

std::optional<std::string> FindOnPath(std::string_view name) {
    const char* variable = std::getenv("PATH");
    std::string_view folders = variable ? variable : kDefaultSearchPath;
    while (!folders.empty()) {
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::string_view folder = folders.substr(0, colon);
        folders.remove_prefix(std::min(colon + 1, folders.size()));
        if (folder.empty())
            continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        if (IsTrustedProgram(candidate))
            return candidate;
    }
    return std::nullopt;
}

// A path is taken exactly as written: finding it in another letter case, as collection names
// are, would start whatever another user put under that spelling.
std::optional<std::string> ExecutablePath(std::string_view program) {
    if (program.find('/') == std::string_view::npos)
        return program.empty() ? std::nullopt : FindOnPath(program);
    std::string path(program);
    return IsTrustedProgram(path) ? std::optional(std::move(path)) : std::nullopt;
}

namespace {

// fd itself, or when it is one of the standard streams a copy above them (so that pointing the
// standard streams at /dev/null cannot overwrite it). Both close on exec; -1 stays -1.
int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// Only async-signal-safe calls from here on: the process was forked from one that may have
// threads.
[[noreturn]] void ReportAndExit(int errorPipe, int error) {
    [[maybe_unused]] const ssize_t ignored = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void ExecInGrandchild(int program, char* const* argv, int devNull, int errorPipe) {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::dup2(devNull, stream) < 0)
            ReportAndExit(errorPipe, errno);
    }
    // Ignored signals and the signal mask would outlive the exec; the program gets clean ones.
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaultAction, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Descriptors this process opened without close-on-exec (a listening socket, say) must not
    // stay open in a program that may outlive it.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::fexecve(program, argv, environ);
    // A script's interpreter opens it again by its descriptor's name, which close-on-exec would
    // take away; such a program keeps that one descriptor.
    if (errno == ENOENT && ::fcntl(program, F_SETFD, 0) == 0)
        ::fexecve(program, argv, environ);
    ReportAndExit(errorPipe, errno);
}

// The intermediate child: a session of its own, the program forked off from it, and gone, so
// that the program is nobody's child here and leaves nothing to reap.
[[noreturn]] void ForkProgramAndExit(int program, char* const* argv, int devNull, int errorPipe) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0)
        ReportAndExit(errorPipe, errno);
    if (grandchild == 0)
        ExecInGrandchild(program, argv, devNull, errorPipe);
    ::_exit(0);
}

// Reaps the intermediate child, then waits for the program's exec: end of file on the
// close-on-exec pipe means it took place, an error number on it that it failed.
bool ExecTookPlace(pid_t child, int readEnd) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(readEnd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == 0;
}

// Starts the program that was opened and checked, through its descriptor: the file that runs is
// the file that was checked, whatever its name leads to by now.
bool StartDetached(UniqueFd program, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const UniqueFd readEnd(AboveStandardStreams(pipeFds[0]));
    UniqueFd writeEnd(AboveStandardStreams(pipeFds[1]));
    UniqueFd devNull(AboveStandardStreams(::open("/dev/null", O_RDWR | O_CLOEXEC)));
    program.reset(AboveStandardStreams(program.release()));
    const pid_t child = (!readEnd || !writeEnd || !devNull || !program) ? -1 : ::fork();
    if (child == 0)
        ForkProgramAndExit(program.get(), args.data(), devNull.get(), writeEnd.get());
    // Our copy of the write end must go, or the pipe never reaches its end.
    writeEnd.reset();
    devNull.reset();
    return child > 0 && ExecTookPlace(child, readEnd.get());
}

// The program ExecutablePath names, opened and checked once more: what runs is what was checked
// last, never what the name led to a moment before.
std::optional<UniqueFd> OpenExecutable(std::string_view program) {
    if (program.find('/') != std::string_view::npos)
        return OpenTrustedProgram(program);
    const auto found = FindOnPath(program);
    return found ? OpenTrustedProgram(*found) : std::nullopt;
}

bool StartOnTheSystem(const ShellCall& call) {
    if (HoldsNul(call.program) ||
        std::any_of(call.arguments.begin(), call.arguments.end(), HoldsNul))
        return false;
    auto program = OpenExecutable(call.program);
    if (!program)
        return false;
    std::vector<std::string> argv{call.program};
    argv.insert(argv.end(), call.arguments.begin(), call.arguments.end());
    return StartDetached(std::move(*program), argv);
}

} // namespace

ProgramStarter& SystemStarter() {
    class System final : public ProgramStarter {
        bool Start(const ShellCall& call) override { return StartOnTheSystem(call); }
    };
    static System system;
    return system;
}

bool ShellOpenFolder(ProgramStarter& starter, std::string_view path) {
    return ShellOpenFoundFolder(starter, ResolvePath(path).value_or(std::string(path)));
}

bool ShellOpenFoundFolder(ProgramStarter& starter, std::string path) {
    return starter.Start({"xdg-open", {std::move(path)}});
}

bool ShellExecuteProgram(ProgramStarter& starter, std::string_view program,
                         std::vector<std::string> arguments) {
    return starter.Start({std::string(program), std::move(arguments)});
}

} // namespace orbalon
