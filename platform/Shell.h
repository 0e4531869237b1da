#pragma once

// The shell's "open" action: opening a folder in the file manager, and starting a program with
// its arguments. Programs are started detached (a session of their own, standard streams on
// /dev/null) and never through a command interpreter, and the arguments reach the program as
// they were given, never joined into one string to be split again: no character of a name is
// special.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// A program that may run with this user's rights, as OpenTrustedProgram finds it. Programs are
// started only through the descriptor that check opened.
bool IsTrustedProgram(const std::string& path);

// The first trusted program of that name in a folder of PATH, as ShellExecuteProgram finds a
// program named without "/"; others are passed over as missing. Empty entries (which would mean
// the current folder) are passed over too.
std::optional<std::string> FindOnPath(std::string_view name);

// The file the shell would start for program: a path exactly as written (never in another letter
// case) when it is a trusted program, a name without "/" by FindOnPath; nothing for any other.
std::optional<std::string> ExecutablePath(std::string_view program);

// What the shell was asked to start: the program as given, and its arguments after the name.
struct ShellCall {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const ShellCall&) const = default;
};

// Where the starts go: the system in the programs, a recorder in tests.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // True when the program was started.
    virtual bool Start(const ShellCall& call) = 0;
};

// Starts detached and without a command interpreter: false when the program is missing, is not
// a trusted program, cannot be executed, or the program or an argument holds a NUL. A program
// path is taken exactly as written, never in another letter case.
ProgramStarter& SystemStarter();

// Shows the folder in the desktop's file manager (xdg-open with the path as its one argument).
// True when the opener was started; what it then does is not looked at.
bool ShellOpenFolder(ProgramStarter& starter, std::string_view path);
// The same for a path already as ResolvePath found it on disk: it looks at nothing, so that it
// may run where a share that stops answering must not be waited on.
bool ShellOpenFoundFolder(ProgramStarter& starter, std::string path);

// Starts program with exactly these arguments after its name. A program path is taken exactly as
// written; a name without "/" is looked up on PATH.
bool ShellExecuteProgram(ProgramStarter& starter, std::string_view program,
                         std::vector<std::string> arguments);

} // namespace orbalon
