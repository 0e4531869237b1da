// Where the program reads config.ini and texts.dat and where its collection is, over machines
// described by a table: nothing here looks at the real home folder or executable.

#include "app/ProgramArguments.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "session/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace orbalon;
using testing_support::TempDir;

namespace {

using Files = std::map<std::string, std::string>; // path -> contents

// Builds the environment FindProgramFolders sees out of three strings and one map, so a table row
// is a whole machine. The three lambdas hold the map by reference, and the caller must keep it
// alive while the environment is in use. A temporary map will do only if the environment is used
// up within the same full expression, as in the {} call that ends the second test.
ProgramEnvironment Machine(std::string exe, std::string home, std::string configHome,
                           const Files& files) {
    // The initialisers go in by position: the two path lambdas that return bool can be swapped
    // without a compile error, and then files would be taken for folders.
    return {std::move(exe),
            std::move(home),
            std::move(configHome),
            [&files](const std::string& path) { return files.contains(path); },
            [&files](const std::string& path) -> std::optional<std::string> {
                // A missing file gives nullopt while a file with no contents gives an empty
                // string. The two must stay apart, since several rows describe files that exist
                // but are empty.
                const auto found = files.find(path);
                if (found == files.end())
                    return std::nullopt;
                return found->second;
            },
            [&files](const std::string& path) {
                // A folder exists here only through the files under it, so an empty folder can't
                // be described. With the key /opt/orbalon/mp3/Артист/Альбомы/Альбом/01.mp3, asking
                // for /opt/orbalon/mp3 finds it. A key that is exactly /opt/orbalon/mp3 sorts
                // before the same path with a slash and doesn't count, which the row about a file
                // named mp3 relies on.
                const auto next = files.lower_bound(path + "/");
                // Keys sharing a prefix stand together in a sorted map, so looking at the first
                // key from the prefix on is enough. The test against end() has to come first, as
                // the iterator can't be read there.
                return next != files.end() && next->first.starts_with(path + "/");
            }};
}

// The executable's folder, without a closing slash; the folders that come back are expected with
// one.
constexpr const char* kExe = "/opt/orbalon";
constexpr const char* kHome = "/home/ann";

} // namespace

// Follows a row through the whole chain: the folders are found, the config.ini in the chosen
// folder is read, and the collection root is worked out from both. A row can therefore fail on the
// folder, on the default for MAIN, or on how the two are joined.
TEST(ProgramFolders, PortableOrInstalled) {
    struct Case {
        const char* name;
        std::string exe, home, configHome;
        Files files;
        // Empty stands for no folder given on the command line.
        std::string collectionArgument;
        // programDir ends with a slash and collectionRoot doesn't; the comparison is of plain
        // strings, so a new row must keep to this.
        std::string programDir, collectionRoot;
    } cases[] = {
        {"config.ini beside the program: portable, MAIN's default beside it",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/config.ini", ""}},
         "",
         "/opt/orbalon/",
         "/opt/orbalon/mp3"},
        {"portable wins over a config.ini in the user's folder",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/config.ini", "[Directories]\nMAIN=Музыка\n"},
          {"/home/ann/.config/orbalon/config.ini", "[Directories]\nMAIN=/elsewhere\n"}},
         "",
         "/opt/orbalon/",
         "/opt/orbalon/Музыка"},
        {"texts.dat alone beside the program: portable, every default",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/texts.dat", ""},
          {"/home/ann/.config/orbalon/config.ini", "[Directories]\nMAIN=/elsewhere\n"}},
         "",
         "/opt/orbalon/",
         "/opt/orbalon/mp3"},
        {"the collection folder mp3 alone beside the program: portable",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/mp3/Артист/Альбомы/Альбом/01.mp3", ""}},
         "",
         "/opt/orbalon/",
         "/opt/orbalon/mp3"},
        {"a file named mp3 is no collection folder",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/mp3", ""}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/Music"},
        {"portable with an absolute MAIN",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/config.ini", "[Directories]\nMAIN=/srv/music\n"}},
         "",
         "/opt/orbalon/",
         "/srv/music"},
        {"installed: config.ini in ~/.config/orbalon, relative MAIN counts from there",
         kExe,
         kHome,
         "",
         {{"/home/ann/.config/orbalon/config.ini", "[Directories]\nMAIN=mine\n"}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/.config/orbalon/mine"},
        {"installed: a config.ini without MAIN keeps the usual default",
         kExe,
         kHome,
         "",
         {{"/home/ann/.config/orbalon/config.ini", "[Options]\nTITLE=x\n"}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/.config/orbalon/mp3"},
        {"installed under XDG_CONFIG_HOME with an absolute MAIN",
         kExe,
         kHome,
         "/cfg",
         {{"/cfg/orbalon/config.ini", "[Directories]\nMAIN=/srv/music\n"}},
         "",
         "/cfg/orbalon/",
         "/srv/music"},
        {"a relative XDG_CONFIG_HOME is not a config home",
         kExe,
         kHome,
         "cfg",
         {{"cfg/orbalon/config.ini", "[Directories]\nMAIN=/srv/music\n"}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/Music"},
        {"no config.ini anywhere, no user-dirs.dirs: ~/Music",
         kExe,
         kHome,
         "",
         {},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/Music"},
        {"no config.ini: XDG_MUSIC_DIR under $HOME",
         kExe,
         kHome,
         "",
         {{"/home/ann/.config/user-dirs.dirs",
           "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_MUSIC_DIR=\"$HOME/Музыка\"\n"}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/Музыка"},
        {"no config.ini: user-dirs.dirs without XDG_MUSIC_DIR",
         kExe,
         kHome,
         "",
         {{"/home/ann/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n"}},
         "",
         "/home/ann/.config/orbalon/",
         "/home/ann/Music"},
        {"no config.ini: user-dirs.dirs of XDG_CONFIG_HOME, absolute XDG_MUSIC_DIR",
         kExe,
         kHome,
         "/cfg",
         {{"/cfg/user-dirs.dirs", "XDG_MUSIC_DIR=\"/data/music\"\n"},
          {"/home/ann/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/wrong\"\n"}},
         "",
         "/cfg/orbalon/",
         "/data/music"},
        {"a folder on the command line stands in for MAIN (portable)",
         kExe,
         kHome,
         "",
         {{"/opt/orbalon/config.ini", "[Directories]\nMAIN=/srv/music\n"}},
         "/media/cd/mp3",
         "/opt/orbalon/",
         "/media/cd/mp3"},
        {"a folder on the command line stands in for the music folder (installed)",
         kExe,
         kHome,
         "",
         {{"/home/ann/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/M\"\n"}},
         "/media/cd/mp3",
         "/home/ann/.config/orbalon/",
         "/media/cd/mp3"},
        {"no home folder and no config home: the executable's folder, as before",
         kExe,
         "",
         "",
         {},
         "",
         "/opt/orbalon/",
         "/opt/orbalon/mp3"},
        {"the executable's folder unknown",
         "",
         kHome,
         "",
         {{"./config.ini", ""}},
         "",
         "./",
         "./mp3"},
    };
    for (const auto& c : cases) {
        // c has to stay a reference to the table row, as the environment's lambdas look into
        // c.files.
        const ProgramFolders folders =
            FindProgramFolders(Machine(c.exe, c.home, c.configHome, c.files), c.collectionArgument);
        EXPECT_EQ(folders.ProgramDir, c.programDir) << c.name;
        // The player beside the program is always looked for beside the executable.
        EXPECT_EQ(folders.ExeDir, c.exe.empty() ? "./" : c.exe + "/") << c.name;

        // The config.ini is looked up under the folder just found, not under the expected one. The
        // closing slash makes the key: "./" gives "./config.ini", which the row with an unknown
        // executable folder has in its map.
        const auto config = c.files.find(folders.ProgramDir + "config.ini");
        // A machine without config.ini is read as an empty text, so MAIN falls back to the default
        // that came with the folders.
        const IniFile ini = IniFile::FromBytes(config == c.files.end() ? "" : config->second);
        SettingsRecord settings;
        ReadConfig(ini, folders, settings);
        // A relative MAIN is joined to the program folder: "mine" with /home/ann/.config/orbalon/
        // gives /home/ann/.config/orbalon/mine. An absolute one such as /srv/music stays as it is,
        // and so does the default /home/ann/Music.
        EXPECT_EQ(CollectionRoot(folders.ProgramDir, settings.MainDir), c.collectionRoot) << c.name;
    }
}

// Which rules read the collection by default, and where the option file is: both come with the
// folders, so that the window reads nothing of the environment itself.
TEST(ProgramFolders, RulesAndOptionFileComeWithTheFolders) {
    struct Case {
        const char* name;
        Files files;
        std::string configHome;
        // Expected result, not an input: it follows from the files beside the executable.
        bool portable;
        const char* classic; // config.ini's CLASSIC, or nothing
        CollectionRules rules;
        // The option file stays under the config home even for a portable program, so
        // /home/ann/.config/orbalon/HKCU.reg is expected in both modes.
        std::string optionFile;
    } cases[] = {
        {"portable: classic",
         {{"/opt/orbalon/config.ini", ""}},
         "",
         true,
         nullptr,
         CollectionRules::Classic,
         "/home/ann/.config/orbalon/HKCU.reg"},
        {"installed: desktop",
         {},
         "",
         false,
         nullptr,
         CollectionRules::Desktop,
         "/home/ann/.config/orbalon/HKCU.reg"},
        {"installed, CLASSIC=1",
         {},
         "/cfg",
         false,
         "1",
         CollectionRules::Classic,
         "/cfg/orbalon/HKCU.reg"},
        {"portable, CLASSIC=0",
         {{"/opt/orbalon/texts.dat", ""}},
         "",
         true,
         "0",
         CollectionRules::Desktop,
         "/home/ann/.config/orbalon/HKCU.reg"},
        {"portable, CLASSIC not a number: the default",
         {{"/opt/orbalon/texts.dat", ""}},
         "",
         true,
         "yes",
         CollectionRules::Classic,
         "/home/ann/.config/orbalon/HKCU.reg"},
    };
    for (const auto& c : cases) {
        // Puts the row's name on any failure in this pass of the loop, so the checks below needn't
        // add it.
        SCOPED_TRACE(c.name);
        const ProgramFolders folders =
            FindProgramFolders(Machine(kExe, kHome, c.configHome, c.files));
        EXPECT_EQ(folders.Portable, c.portable);
        EXPECT_EQ(folders.OptionFile, c.optionFile);
        SettingsRecord settings;
        // CLASSIC is handed over as text of its own and not through the machine's files. The null
        // check matters, because appending a null pointer to a string is undefined; without
        // CLASSIC the text is empty and the rules follow folders.Portable.
        ReadConfig(IniFile::FromBytes(c.classic ? std::string("[Options]\nCLASSIC=") + c.classic
                                                : std::string()),
                   folders, settings);
        EXPECT_EQ(settings.Rules, c.rules);
    }
    // With neither a home folder nor a config home there is no place for the option file, and its
    // path is empty.
    EXPECT_EQ(FindProgramFolders(Machine(kExe, "", "", {})).OptionFile, "");
}

TEST(ProgramFolders, MusicFolderFromUserDirs) {
    struct Case {
        const char* name;
        std::string text;
        // nullopt where the text names no usable folder; the fallback to ~/Music isn't made here
        // but shows in the first test's rows.
        std::optional<std::string> music;
    } cases[] = {
        {"under $HOME", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Music"},
        {"absolute, blanks and CR around", "  XDG_MUSIC_DIR=\"/srv/m\"\r\n", "/srv/m"},
        {"$HOME alone", "XDG_MUSIC_DIR=\"$HOME\"", "/home/ann"},
        {"the last line wins", "XDG_MUSIC_DIR=\"/a\"\nXDG_MUSIC_DIR=\"/b\"\n", "/b"},
        {"commented out", "# XDG_MUSIC_DIR=\"/a\"\n", std::nullopt},
        {"relative", "XDG_MUSIC_DIR=\"Music\"\n", std::nullopt},
        {"unquoted", "XDG_MUSIC_DIR=/srv/m\n", std::nullopt},
        {"another variable after $HOME", "XDG_MUSIC_DIR=\"$HOMEX/m\"\n", std::nullopt},
        {"a longer key", "XDG_MUSIC_DIRS=\"/a\"\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // $HOME is replaced by the home folder passed in: "$HOME/Music" with /home/ann gives
    // /home/ann/Music. "$HOMEX/m" must give nothing, as the variable's name goes on after HOME.
    for (const auto& c : cases)
        EXPECT_EQ(MusicFolderFromUserDirs(c.text, kHome), c.music) << c.name;
}

TEST(ProgramArguments, CollectionOptionsAndRefusals) {
    // Unlike the tests above, this one works on real files in a temporary folder.
    TempDir dir;
    // The leading dash makes the name look like an option, so the row for it needs "--" in front.
    dir.mkdir("Music/-odd");
    // Exists but is no folder, and is refused in the same words as a missing name.
    dir.write("file.mp3", "");
    using Action = ProgramArguments::Action;
    struct Case {
        std::vector<std::string> args;
        Action action;
        // Absolute for a run with a folder, and empty for help, version and refusals, even when a
        // good folder was named first as in "Music -h".
        std::string collection;
        std::string error;
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"Music", "-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{dir / "Music"}, Action::Run, dir / "Music", ""},
        {{"Music"}, Action::Run, dir.path() + "/Music", ""},
        {{"--", "Music/-odd"}, Action::Run, dir.path() + "/Music/-odd", ""},
        {{"file.mp3"}, Action::Refuse, "", "orbalon: file.mp3 is not a folder"},
        {{"missing"}, Action::Refuse, "", "orbalon: missing is not a folder"},
        {{""}, Action::Refuse, "", "orbalon: the collection folder name is empty"},
        {{"Music", "Music"},
         Action::Refuse,
         "",
         "orbalon: one collection folder at most (see orbalon --help)"},
        {{"-platform", "offscreen"},
         Action::Refuse,
         "",
         "orbalon: unknown option -platform (see orbalon --help)"},
    };
    for (const auto& c : cases) {
        // Relative names count from the folder passed second, so the test needn't change the
        // process's working folder: "Music" becomes dir.path() + "/Music".
        const ProgramArguments args = ReadProgramArguments(c.args, dir.path());
        // front() may not be called on an empty list, and the first row has no arguments.
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(args.action, c.action) << shown;
        EXPECT_EQ(args.collection, c.collection) << shown;
        EXPECT_EQ(args.error, c.error) << shown;
    }
}
