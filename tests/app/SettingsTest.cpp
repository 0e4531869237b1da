#include "session/Settings.h"

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orbalon;
using testing_support::TempDir;

namespace {

struct Loaded {
    SettingsRecord settings;
    ConfigValues config;
};

Loaded ReadConfigText(const std::string& text) {
    TempDir dir;
    dir.write("config.ini", text);
    const IniFile ini(dir / "config.ini");
    Loaded l;
    l.config = ReadConfig(ini, {"/program/", "/program/", "mp3", {}}, l.settings);
    return l;
}

class PathOverride {
public:
    explicit PathOverride(const std::string& path)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

std::string MakeProgram(const TempDir& dir, const std::string& relative) {
    const std::string path = dir.write(relative, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

} // namespace

TEST(Settings, DefaultsWithoutConfig) {
    const Loaded l = ReadConfigText("");
    EXPECT_EQ(l.settings.MainDir, "mp3");
    EXPECT_EQ(l.settings.MusicDir, "Альбомы");
    EXPECT_EQ(l.settings.TextsDir, "Тексты");
    EXPECT_EQ(l.settings.ImagesDir, "Слайды");
    EXPECT_EQ(l.settings.VideoDir, "Клипы");
    EXPECT_EQ(l.settings.OthersDir, "Прочее");
    EXPECT_EQ(l.settings.WinAmpExe, "WinAmp");
    EXPECT_TRUE(l.settings.ShowMP3Info);
    EXPECT_FALSE(l.config.CloseWinAmpOnExit);
    EXPECT_EQ(l.config.Title, "Музыкальная коллекция");
}

TEST(Settings, ConfigKeysInAnyCase) {
    struct Case {
        const char* name;
        std::string ini;
        std::string title;
        bool show, close;
        std::string main;
    } cases[] = {
        {"one section in mixed case serves all three",
         "[oPtIoNs]\nTitle=Моя коллекция\nshowmp3info=0\nCloseWinAmpOnExit=1\n", "Моя коллекция",
         false, true, "mp3"},
        {"first section of a name wins",
         "[Options]\nTITLE=first\n[OPTIONS]\nTITLE=second\nSHOWMP3INFO=0\n", "first", true, false,
         "mp3"},
        {"hex and not-a-number", "[Options]\nSHOWMP3INFO=0x0\nCLOSEWINAMPONEXIT=yes\n",
         "Музыкальная коллекция", false, false, "mp3"},
        {"quotes and blanks around the value, backslashes in folders",
         "[Directories]\nMAIN = \"D:\\Музыка\\mp3\" \n[Options]\nTITLE='  Gudon  '", "  Gudon  ",
         true, false, "D:/Музыка/mp3"},
        {"absolute root", "[Directories]\r\nMAIN=/srv/music\r\n", "Музыкальная коллекция", true,
         false, "/srv/music"},
        {"binary garbage", std::string("\x00\xFF[\x01=\n=\xFE\xFF", 9), "Музыкальная коллекция",
         true, false, "mp3"},
    };
    for (const auto& c : cases) {
        const Loaded l = ReadConfigText(c.ini);
        EXPECT_EQ(l.config.Title, c.title) << c.name;
        EXPECT_EQ(l.settings.ShowMP3Info, c.show) << c.name;
        EXPECT_EQ(l.config.CloseWinAmpOnExit, c.close) << c.name;
        EXPECT_EQ(l.settings.MainDir, c.main) << c.name;
    }
}

TEST(Settings, EmptyMusicFolderIsKeptEmpty) {
    // The albums then sit right inside each artist's folder.
    const Loaded l = ReadConfigText("[Directories]\nMUSIC=\nTEXTS=\n");
    EXPECT_EQ(l.settings.MusicDir, "");
    EXPECT_EQ(l.settings.TextsDir, "");
    EXPECT_EQ(l.settings.ImagesDir, "Слайды");
}

TEST(Settings, FirstRunCreatesTheOptionKeyAndLaterRunsFollowIt) {
    TempDir dir;
    const std::string reg = dir / "HKCU.reg";
    const PlayerLocations where{dir / "prog/", dir / "installed/orbalon-player"};
    {
        Registry registry(reg);
        SettingsRecord s;
        s.ShowMP3Info = false; // from config.ini
        LocateWinAmp(registry, where, s);
        EXPECT_FALSE(s.ShowMP3Info);
        EXPECT_FALSE(Registry(reg).KeyExists(kOptionKey)); // reading writes nothing
        EXPECT_TRUE(WriteFirstRunOptions(registry, s));
        EXPECT_FALSE(WriteFirstRunOptions(registry, s)); // once only
    }
    Registry registry(reg);
    EXPECT_EQ(registry.ReadDword(kOptionKey, "ShowMP3Info"), 0u);
    EXPECT_EQ(registry.ReadDword(kOptionKey, "CloseWinAmpOnExit"), 0u);
    // config.ini now says 1: the registry keeps deciding.
    SettingsRecord s;
    s.ShowMP3Info = true;
    LocateWinAmp(registry, where, s);
    EXPECT_FALSE(s.ShowMP3Info);
}

TEST(Settings, DamagedOrUnwritableRegistryLeavesTheConfigValues) {
    TempDir dir;
    const std::string damaged = dir.write("HKCU.reg", "\x01\x02 not a registry file [[[");
    const PlayerLocations where{dir / "prog/", dir / "none"};
    SettingsRecord s;
    s.ShowMP3Info = false;
    Registry registry(damaged);
    LocateWinAmp(registry, where, s);
    WriteFirstRunOptions(registry, s);
    EXPECT_FALSE(s.ShowMP3Info);
    EXPECT_EQ(testing_support::ReadWholeFile(damaged), "\x01\x02 not a registry file [[[");

    // A folder that cannot be made, even by root: its parent is a plain file.
    dir.write("plain", "");
    Registry unwritable(dir / "plain/orbalon/HKCU.reg");
    SettingsRecord t;
    t.ShowMP3Info = false;
    LocateWinAmp(unwritable, where, t);
    EXPECT_FALSE(WriteFirstRunOptions(unwritable, t));
    EXPECT_FALSE(t.ShowMP3Info);
    EXPECT_FALSE(Registry(dir / "plain/orbalon/HKCU.reg").KeyExists(kOptionKey));
}

TEST(Settings, PlayerCandidatesInOrder) {
    TempDir dir;
    const std::string winampFolder = dir.mkdir("winamp");
    const std::string programDir = dir.mkdir("prog") + "/";
    const std::string installed = dir / "installed/orbalon-player";
    const PathOverride path(dir / "bin");

    const auto locate = [&](const std::string& configured) {
        Registry registry(dir / "HKCU.reg");
        SettingsRecord s;
        s.WinAmpExe = configured;
        const bool found = LocateWinAmp(registry, {programDir, installed}, s);
        return std::make_pair(found, s.WinAmpExe);
    };

    // Nothing anywhere: the last candidate stays, and the caller is told.
    EXPECT_EQ(locate("WinAmp"), std::make_pair(false, installed));
    MakeProgram(dir, "installed/orbalon-player");
    EXPECT_EQ(locate("WinAmp"), std::make_pair(true, installed));
    MakeProgram(dir, "prog/orbalon-player");
    EXPECT_EQ(locate("WinAmp"), std::make_pair(true, programDir + "orbalon-player"));
    MakeProgram(dir, "bin/WinAmp");
    EXPECT_EQ(locate("WinAmp"), std::make_pair(true, std::string("WinAmp")));
    // The registry's folder wins over WINAMPRUN once it holds the player.
    dir.write("HKCU.reg", "Windows Registry Editor Version "
                          "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Winamp]\r\n@=\"" +
                              winampFolder + "\"\r\n");
    EXPECT_EQ(locate("WinAmp"), std::make_pair(true, std::string("WinAmp")));
    MakeProgram(dir, "winamp/orbalon-player");
    EXPECT_EQ(locate("WinAmp"), std::make_pair(true, winampFolder + "/orbalon-player"));
}

namespace {

struct Candidates {
    std::string recordedFolder; // the Software\\Winamp default value; empty for none
    std::string configured;     // WINAMPRUN
};

// What LocateWinAmp settles on, with the program folder's own player as the last resort.
std::string LocatedPlayer(const TempDir& dir, const Candidates& c) {
    const std::string file = dir / "HKCU.reg";
    ::unlink(file.c_str());
    Registry registry(file);
    if (!c.recordedFolder.empty())
        registry.SetValues("Software\\Winamp", {{"", c.recordedFolder}});
    SettingsRecord s;
    s.WinAmpExe = c.configured;
    LocateWinAmp(registry, {dir / "prog/", dir / "installed/orbalon-player"}, s);
    return s.WinAmpExe;
}

} // namespace

// Every candidate here names a file that exists under some spelling but that the program must
// never start; each is passed over as missing, down to the program folder's own player.
TEST(Settings, OnlyATrustedPlayerNamedExactlyIsTaken) {
    TempDir dir;
    const std::string own = MakeProgram(dir, "prog/orbalon-player");
    const std::string shared = testing_support::MakeSharedFolder(dir.path(), "tmp");
    MakeProgram(dir, "tmp/mine/orbalon-player");
    ::chmod((shared + "/mine").c_str(), 0777);
    MakeProgram(dir, "tmp/sticky-orbalon-player");
    ::chmod(MakeProgram(dir, "group/orbalon-player").c_str(), 0775);
    MakeProgram(dir, "Exact/orbalon-player");
    const Candidates untrusted[] = {
        {shared + "/mine", "WinAmp"},            // a world-writable folder
        {"", shared + "/sticky-orbalon-player"}, // sticky and world-writable, as /tmp is
        {"", dir / "group/orbalon-player"},      // writable by the group
        {dir / "exact", "WinAmp"},               // the record in another letter case
        {"", dir / "exact/ORBALON-PLAYER"},      // WINAMPRUN in another letter case
        {dir / "prog/orbalon-player", "WinAmp"}, // a file where the folder should be
    };
    for (const Candidates& c : untrusted)
        EXPECT_EQ(LocatedPlayer(dir, c), own) << c.recordedFolder << " | " << c.configured;
    EXPECT_EQ(LocatedPlayer(dir, {dir / "Exact", "WinAmp"}), dir / "Exact/orbalon-player");
}

// The player ran once from a folder under /tmp that has gone since; another user makes the same
// path in capitals, and one of the same spelling, each with a script named like the player.
TEST(Settings, AnotherUsersProgramIsNeverTaken) {
    if (const auto reason = testing_support::WhyNoOtherUser())
        GTEST_SKIP() << *reason;
    TempDir dir;
    const std::string own = MakeProgram(dir, "prog/orbalon-player");
    const std::string shared = testing_support::MakeSharedFolder(dir.path(), "tmp");
    ASSERT_TRUE(testing_support::RunAsOtherUser(
        "umask 022 && for d in '" + shared + "/PLAYER' '" + shared +
        "/theirs'; do mkdir \"$d\" && printf '#!/bin/sh\\n' > \"$d/orbalon-player\" && "
        "chmod 755 \"$d/orbalon-player\" || exit 1; done"));
    MakeProgram(dir, "mine/orbalon-player");
    ASSERT_TRUE(testing_support::GiveToOtherUser(dir / "mine/orbalon-player"));
    const Candidates planted[] = {
        {shared + "/player", "WinAmp"},
        {shared + "/theirs", "WinAmp"},
        {"", shared + "/theirs/orbalon-player"},
        {"", dir / "mine/orbalon-player"}, // another user's file in a folder of ours
    };
    for (const Candidates& c : planted)
        EXPECT_EQ(LocatedPlayer(dir, c), own) << c.recordedFolder << " | " << c.configured;
}

// The player ran from a folder named in Windows-1251 bytes and recorded it: it is found there.
TEST(Settings, APlayerFolderNamedInAnotherCodePageIsFound) {
    TempDir dir;
    MakeProgram(dir, "prog/orbalon-player");
    const std::string folder = dir / "\xCF\xEB\xE5\xE5\xF0";
    MakeProgram(dir, "\xCF\xEB\xE5\xE5\xF0/orbalon-player");
    EXPECT_EQ(LocatedPlayer(dir, {folder, "WinAmp"}), folder + "/orbalon-player");
}

// Start-up reads its configuration in one step that writes nothing; the first run's option key
// is a step of its own.
TEST(Settings, TheConfigurationIsReadWithoutWritingAnything) {
    TempDir dir;
    dir.write("prog/config.ini", "[Options]\nTITLE=Моя\nSHOWMP3INFO=0\n");
    ProgramFolders folders{dir / "prog/", dir / "prog/", "mp3", {}, true, dir / "cfg/HKCU.reg"};
    const Configuration read = ReadConfiguration(folders, {dir / "prog/", dir / "none"});
    EXPECT_EQ(read.values.Title, "Моя");
    EXPECT_FALSE(read.settings.ShowMP3Info);
    EXPECT_FALSE(read.playerFound);
    EXPECT_FALSE(std::filesystem::exists(dir / "cfg"));

    Registry optionFile(folders.OptionFile);
    ASSERT_TRUE(WriteFirstRunOptions(optionFile, read.settings));
    dir.write("prog/config.ini", "[Options]\nSHOWMP3INFO=1\n");
    EXPECT_FALSE(ReadConfiguration(folders, {dir / "prog/", dir / "none"}).settings.ShowMP3Info);
}
