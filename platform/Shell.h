#pragma once

// The shell's "open" action: opening a folder in the file manager, and starting a program with a
// parameter string. Programs are started detached (a session of their own, standard streams on
// /dev/null) and never through a command interpreter, so no character of a name is special.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The first executable file of that name in a folder of PATH, as ShellExecuteProgram finds a
// program named without "/". Empty entries (which would mean the current folder) are passed over.
std::optional<std::string> FindOnPath(std::string_view name);

// The arguments of a parameter string by the Windows command-line rules: blanks and tabs
// separate; double quotes group; 2n backslashes before a quote give n backslashes and the quote
// opens or closes a group; 2n+1 backslashes before a quote give n backslashes and a literal quote;
// other backslashes are literal; inside a group "" gives a literal quote and the group goes on.
std::vector<std::string> SplitParameterString(std::string_view parameters);

// name in double quotes, escaped so that SplitParameterString gives back exactly one argument
// equal to name (a name on this platform may hold a quote or end in a backslash).
std::string QuoteForParameterString(std::string_view name);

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

// Starts detached and without a command interpreter: false when the program is missing, cannot
// be executed, or the program or an argument holds a NUL.
ProgramStarter& SystemStarter();

// Shows the folder in the desktop's file manager (xdg-open with the path as its one argument).
// True when the opener was started; what it then does is not looked at.
bool ShellOpenFolder(ProgramStarter& starter, std::string_view path);

// Starts program with the arguments that SplitParameterString finds in parameters. A program
// name without "/" is looked up on PATH.
bool ShellExecuteProgram(ProgramStarter& starter, std::string_view program,
                         std::string_view parameters);

} // namespace orbalon
