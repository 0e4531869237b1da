#pragma once

// The program's command line: nothing (the collection of config.ini), one folder (the collection
// for this run), --help or --version.

#include <string>
#include <vector>

namespace orbalon {

struct ProgramArguments {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string collection; // Run: the folder named, absolute; empty when none was named
    std::string error;      // Refuse: what is wrong, one line for standard error
};

// Reads the arguments after the program name. A relative folder counts from workingFolder; a name
// that is not a folder is refused. "--" ends the options, so that a folder may begin with "-".
ProgramArguments ReadProgramArguments(const std::vector<std::string>& args,
                                      const std::string& workingFolder);

// The text of --help and of --version.
std::string ProgramUsage();
std::string ProgramVersion();

} // namespace orbalon
