#pragma once

// Where the program reads its files from. Portable: config.ini, texts.dat or the collection folder
// mp3 sits beside the executable, and that folder holds everything, as on a disk or a CD. Installed
// (a package puts the executable where no user can add files): the user's own config folder holds
// config.ini and texts.dat, and with no config.ini there either the collection is the user's music
// folder. Either way the player "beside the program" is looked for in the executable's own folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

// What the rule looks at, so that it can be worked out for any machine without touching this one.
struct ProgramEnvironment {
    std::string ExeFolder;  // the executable's folder, no trailing "/"; empty when unknown
    std::string Home;       // the user's home folder; empty when unknown
    std::string ConfigHome; // $XDG_CONFIG_HOME as set; empty when unset
    std::function<bool(const std::string& path)> FileExists;
    // A small text file's bytes; nothing when it is missing or unreadable.
    std::function<std::optional<std::string>(const std::string& path)> ReadSmallFile;
    std::function<bool(const std::string& path)> FolderExists{};
};

// The running process: /proc/self/exe, $HOME (else the password database), $XDG_CONFIG_HOME and
// the real file system.
ProgramEnvironment ThisProcessEnvironment();

// The folder of the running executable, without a trailing "/"; empty when it cannot be read.
std::string ExecutableFolder();

// The user's config folder for Orbalon with a trailing "/": $XDG_CONFIG_HOME/orbalon/ when that
// is an absolute path, else ~/.config/orbalon/; empty when there is no home folder either.
std::string UserConfigFolder(const ProgramEnvironment& env);

// The registry stand-in's file in that folder; empty when there is no home folder.
std::string OptionFilePath(const ProgramEnvironment& env);

struct ProgramFolders {
    std::string ProgramDir;   // config.ini, texts.dat and a relative MAIN; trailing "/"
    std::string ExeDir;       // where the player beside the program is looked for; trailing "/"
    std::string MainDefault;  // MAIN when config.ini does not name it
    std::string MainForRun;   // the collection named on the command line (absolute); empty: none
    bool Portable = false;    // the program folder is the executable's own
    std::string OptionFile{}; // the registry stand-in's file; empty when there is no home folder
};

// The folders for env. collectionArgument, when not empty, is an absolute folder that stands in
// for MAIN in this run.
ProgramFolders FindProgramFolders(const ProgramEnvironment& env,
                                  const std::string& collectionArgument = {});

// XDG_MUSIC_DIR of a user-dirs.dirs file ("$HOME/..." or an absolute path, in double quotes);
// nothing when the file does not name one that way.
std::optional<std::string> MusicFolderFromUserDirs(std::string_view userDirs,
                                                   std::string_view home);

// The collection root: mainDir in the program folder, or mainDir itself when it starts with "/".
std::string CollectionRoot(const std::string& programDir, const std::string& mainDir);

} // namespace orbalon
