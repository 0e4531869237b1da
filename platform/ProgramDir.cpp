/*
 * Decides where the program keeps its files and where the music lies. ThisProcessEnvironment
 * gathers the folders and the file look-ups of the running process; the decisions then reach the
 * disk through that object alone. FindProgramFolders chooses between the executable's folder and
 * one below the user's configuration folder, and takes the default music folder from that choice.
 * Folders that names are appended to carry a trailing "/".
 */
#include "platform/ProgramDir.h"

#include "platform/FileSystem.h"
#include "util/Strings.h"

#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

namespace orbalon {

namespace {

constexpr std::string_view kConfigFile = "config.ini";
constexpr std::string_view kTextsFile = "texts.dat";
constexpr std::string_view kPortableMain = "mp3";
constexpr std::string_view kOptionFile = "HKCU.reg";
constexpr std::string_view kMusicKey = "XDG_MUSIC_DIR=";
constexpr std::string_view kHomeVariable = "$HOME";
// user-dirs.dirs names a handful of folders; anything larger is not one.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// An empty folder would turn into "/", the root, so callers test for empty first.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HomeFolder() {
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

// The value of one "XDG_MUSIC_DIR=..." line as a folder, or nothing when it is not in the form the
// file's own writer uses.
std::optional<std::string> MusicFolderOfLine(std::string_view value, std::string_view home) {
    // The size test keeps a lone quote from serving as both ends.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    value = value.substr(1, value.size() - 2);
    // The name must end at "$HOME" or go on with "/": with home "/home/u", "$HOME/Music" gives
    // "/home/u/Music", while "$HOMER/Music" is refused as not absolute.
    if (value.starts_with(kHomeVariable) &&
        (value.size() == kHomeVariable.size() || value[kHomeVariable.size()] == '/')) {
        if (home.empty())
            return std::nullopt;
        return std::string(home) + std::string(value.substr(kHomeVariable.size()));
    }
    if (value.starts_with('/'))
        return std::string(value);
    return std::nullopt;
}

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; trailing "/"; empty without a
// home folder.
std::string ConfigHomeFolder(const ProgramEnvironment& env) {
    if (env.ConfigHome.starts_with('/'))
        return WithSlash(env.ConfigHome);
    return env.Home.empty() ? std::string() : WithSlash(env.Home) + ".config/";
}

std::string UserMusicFolder(const ProgramEnvironment& env) {
    if (const std::string configHome = ConfigHomeFolder(env); !configHome.empty())
        if (const auto text = env.ReadSmallFile(configHome + "user-dirs.dirs"))
            if (auto music = MusicFolderFromUserDirs(*text, env.Home))
                return *music;
    // Reached without a home when only the configuration folder is known; the name is then
    // relative.
    return env.Home.empty() ? std::string(kPortableMain) : WithSlash(env.Home) + "Music";
}

// What a program folder on a disk or a CD holds beside the program: any one of them will do.
bool IsPortableFolder(const ProgramEnvironment& env, const std::string& exeDir) {
    return env.FileExists(exeDir + std::string(kConfigFile)) ||
           env.FileExists(exeDir + std::string(kTextsFile)) ||
           env.FolderExists(exeDir + std::string(kPortableMain));
}

} // namespace

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long path off without an error and adds no zero byte, so a full buffer may
    // hold half a path and is refused.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path)
        return {};
    const std::string_view exe(path, static_cast<std::size_t>(length));
    const auto slash = exe.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // For a program in the root, "/prog", the slash itself is kept, giving "/" and not an empty
    // string.
    return std::string(exe.substr(0, slash == 0 ? 1 : slash));
}

ProgramEnvironment ThisProcessEnvironment() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // The values go in by position. The file and folder tests look alike in form, so a swap could
    // pass unnoticed. An unset variable must become "", as a string cannot be made from null.
    return {ExecutableFolder(),
            HomeFolder(),
            configHome ? configHome : "",
            [](const std::string& path) { return FileExists(path); },
            [](const std::string& path) { return ReadFileBytes(path, kMaxUserDirsBytes); },
            [](const std::string& path) { return DirectoryExists(path); }};
}

std::string UserConfigFolder(const ProgramEnvironment& env) {
    const std::string configHome = ConfigHomeFolder(env);
    return configHome.empty() ? std::string() : configHome + "orbalon/";
}

std::string OptionFilePath(const ProgramEnvironment& env) {
    const std::string userFolder = UserConfigFolder(env);
    return userFolder.empty() ? std::string() : userFolder + std::string(kOptionFile);
}

ProgramFolders FindProgramFolders(const ProgramEnvironment& env,
                                  const std::string& collectionArgument) {
    ProgramFolders folders;
    folders.ExeDir = env.ExeFolder.empty() ? std::string("./") : WithSlash(env.ExeFolder);
    folders.MainForRun = collectionArgument;
    const std::string userFolder = UserConfigFolder(env);
    // Without a user folder there is nowhere else to go, so the executable's folder serves even
    // when none of the marker files is there.
    folders.Portable = IsPortableFolder(env, folders.ExeDir) || userFolder.empty();
    folders.ProgramDir = folders.Portable ? folders.ExeDir : userFolder;
    const bool configured = env.FileExists(folders.ProgramDir + std::string(kConfigFile));
    // The user's music folder is looked up only for a user folder that has no config.ini yet. With
    // home "/home/u", no XDG_CONFIG_HOME and no usable user-dirs.dirs, ProgramDir is
    // "/home/u/.config/orbalon/" and the default "/home/u/Music".
    folders.MainDefault =
        folders.Portable || configured ? std::string(kPortableMain) : UserMusicFolder(env);
    // This path lies in the user folder even for a portable run, and is empty when there is no
    // such folder.
    folders.OptionFile = OptionFilePath(env);
    return folders;
}

std::optional<std::string> MusicFolderFromUserDirs(std::string_view userDirs,
                                                   std::string_view home) {
    std::optional<std::string> music;
    for (const std::string& rawLine : SplitLines(userDirs)) {
        // Trimming lets an indented line count; a line starting with "#" does not match the key. A
        // later line in a form that is refused leaves the earlier folder standing.
        const std::string line = Trim(rawLine);
        // As the shell that reads the file would: a later line wins.
        if (line.starts_with(kMusicKey))
            if (auto folder = MusicFolderOfLine(line.substr(kMusicKey.size()), home))
                music = std::move(folder);
    }
    return music;
}

std::string CollectionRoot(const std::string& programDir, const std::string& mainDir) {
    if (!mainDir.empty() && mainDir.front() == '/')
        return mainDir;
    // Plain joining: programDir must bring its own "/", and an empty mainDir gives programDir
    // itself.
    return programDir + mainDir;
}

} // namespace orbalon
