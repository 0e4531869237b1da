/*
 * Turns the argument words into one of four outcomes, printing nothing itself.
 * ReadProgramArguments sorts the words in a single pass and hands a lone folder to Collection,
 * which makes it absolute and checks it on disk. Refusals carry their message back in the result.
 */
#include "app/ProgramArguments.h"

#include "platform/FileSystem.h"

namespace orbalon {

namespace {

ProgramArguments Refuse(std::string error) {
    return {ProgramArguments::Action::Refuse, {}, std::move(error)};
}

ProgramArguments Collection(const std::string& name, const std::string& workingFolder) {
    // An empty name has no front(), and joined below it would pass as the working folder itself.
    if (name.empty())
        return Refuse("orbalon: the collection folder name is empty");
    const std::string path = name.front() == '/' ? name : workingFolder + "/" + name;
    if (!IsFolder(path))
        return Refuse("orbalon: " + name + " is not a folder");
    return {ProgramArguments::Action::Run, path, {}};
}

} // namespace

ProgramArguments ReadProgramArguments(const std::vector<std::string>& args,
                                      const std::string& workingFolder) {
    std::vector<std::string> folders;
    bool options = true;
    // The first deciding word ends the pass: "--help --bad" gives the help, "--bad --help" a
    // refusal. Folders are counted only afterwards, so "a b --version" still gives the version.
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            return {ProgramArguments::Action::Help, {}, {}};
        } else if (options && arg == "--version") {
            return {ProgramArguments::Action::Version, {}, {}};
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return Refuse("orbalon: unknown option " + arg + " (see orbalon --help)");
        } else {
            // A lone "-" lands here too, as does an empty argument, which Collection refuses.
            folders.push_back(arg);
        }
    }
    if (folders.size() > 1)
        return Refuse("orbalon: one collection folder at most (see orbalon --help)");
    if (folders.empty())
        return {};
    return Collection(folders.front(), workingFolder);
}

std::string ProgramUsage() {
    return "usage: orbalon [DIR]\n"
           "Browse a music collection kept as folders of MP3 files, by artist and album.\n"
           "\n"
           "  DIR        the collection root for this run, in place of MAIN in config.ini\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "config.ini and texts.dat are read beside the program when config.ini is there,\n"
           "else from $XDG_CONFIG_HOME/orbalon/ (~/.config/orbalon/). See orbalon(1).\n";
}

std::string ProgramVersion() {
    // Joined as adjacent literals, so ORBALON_VERSION must expand to a quoted string.
    return "orbalon " ORBALON_VERSION "\n";
}

} // namespace orbalon
