// Browsing, playing through the real player and quitting over a program folder and collection
// that are read-only: nothing in them changes, and the only file written is the option file,
// once, at the first start.

#include "TreeSnapshot.h"
#include "Watchdog.h"
#include "app/WindowFixture.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace orbalon;
using namespace std::chrono_literals;
using testing_support::ReadWholeFile;
using testing_support::TempDir;

const std::string kAlbum = "mp3/Артист/Альбомы/1999 - Альбом";
const std::string kListAlbum = "mp3/Артист/Альбомы/2001 - Со списком";
// Were a name ever handed to a command interpreter, this file would appear in its folder.
const std::string kTrap = "trap-file";
const char* const kTracks[] = {"01 - Один.mp3", "02 - \"Два\" $(touch trap-file).mp3",
                               "03 - `touch trap-file`.mp3"};

// A few MPEG frame headers and nothing to decode: the player moves on, which is all it must do.
std::string TrackBytes() {
    return std::string("\xFF\xFB\x90\x64", 4) + std::string(2000, '\0');
}

// A running process (not a zombie); one that ends while it is looked at counts as gone.
bool IsRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return (stat >> pidField >> name >> state) && state != "Z";
}

// A running player (not a process that took its number since).
bool IsPlayerProcess(pid_t pid) {
    if (!IsRunning(pid))
        return false;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string program((std::istreambuf_iterator<char>(cmdline)), {});
    return program.find("orbalon-player") != std::string::npos;
}

class ReadOnlyRun : public testing_support::WindowTest {
protected:
    ReadOnlyRun() {
        shell.realStarts = true;
        for (const char* track : kTracks)
            program.write(kAlbum + "/" + track, TrackBytes());
        program.write(kAlbum + "/Тексты/01 - Один.txt", "\xd0\xe0\xe7\r\n"); // "Раз"
        program.write(kListAlbum + "/01 - Три.mp3", TrackBytes());
        program.write(kListAlbum + "/playlist.m3u", "01 - Три.mp3\r\n");
        program.write("texts.dat", "Два\n*\nДва слова\n@\n");
        program.write("config.ini", "[Directories]\nWINAMPRUN=" + program / "player.sh" +
                                        "\n[Options]\nSHOWMP3INFO=1\nCLOSEWINAMPONEXIT=1\n");
        // The player keeps its own settings elsewhere, so that the option file shows this
        // program's writes alone, and notes its process so that none is left behind.
        const std::string script =
            program.write("player.sh", "#!/bin/sh\necho $$ >> '" + outside / "pids" +
                                           "'\nXDG_CONFIG_HOME='" + outside / "player-config" +
                                           "' ORBALON_PLAYER_OUTPUT=null exec '" ORBALON_BINARY_DIR
                                           "/orbalon-player' --output null \"$@\"\n");
        ::chmod(script.c_str(), 0755);
        hostile::MakeTreeReadOnly(program.path());
    }
    ~ReadOnlyRun() override {
        CloseWindow();
        EndPlayers();
    }

    // Every artist, album and track once.
    void BrowseEverything() {
        for (int a = 0; a < probe->MainBox->count(); ++a) {
            probe->MainBox->setCurrentIndex(a);
            probe->MainBoxChange();
            for (int b = 0; b < probe->AlbumBox->count(); ++b) {
                probe->AlbumBox->setCurrentIndex(b);
                probe->AlbumBoxChange();
                for (int t = 0; t < probe->TracksList->count(); ++t)
                    probe->TracksList->setCurrentRow(t);
            }
        }
    }

    void ShowAlbum(int index) {
        probe->AlbumBox->setCurrentIndex(index);
        probe->AlbumBoxChange();
    }

    // Polls for the player's window; a generous limit only keeps a broken start from hanging.
    bool PlayerAnswers() {
        for (auto waited = 0ms; waited < 30s; waited += 50ms) {
            if (probe->WinAmpFound())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Plays the selected track, queues the album, adds a track, pauses, stops, plays the other
    // album's playlist.
    void PlayEverySort() {
        ShowAlbum(0);
        probe->TracksList->setCurrentRow(1);
        probe->AddMode = false;
        probe->PlayActionExecute();
        ASSERT_TRUE(PlayerAnswers());
        probe->SpeedButton2Click();
        probe->Timer1Timer();
        EXPECT_FALSE(probe->Timer1->isActive());
        probe->AddMode = true;
        probe->PlayActionExecute();
        probe->SPeedButton4Click();
        probe->SPeedButton5Click();
        probe->Timer2Timer();
        probe->AddMode = false;
        ShowAlbum(1);
        probe->SpeedButton2Click();
        WaitForHandOver();
    }

    // The second start hands the playlist to the running player and ends; quitting before that
    // would let it find no player and stay as the new one. Its number is noted by the script
    // before the player takes the process over, so the process is waited for whatever it runs.
    void WaitForHandOver() {
        for (auto waited = 0ms; PlayerPids().size() < 2 && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
        const std::vector<pid_t> pids = PlayerPids();
        ASSERT_EQ(pids.size(), 2u);
        for (auto waited = 0ms; IsRunning(pids[1]) && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
    }

    std::vector<pid_t> PlayerPids() const {
        std::vector<pid_t> pids;
        std::ifstream in(outside / "pids");
        for (pid_t pid; in >> pid;)
            pids.push_back(pid);
        return pids;
    }

    // Waits for the players to close; any that does not is killed and reported.
    void EndPlayers() {
        for (const pid_t pid : PlayerPids()) {
            for (auto waited = 0ms; IsPlayerProcess(pid) && waited < 10s; waited += 50ms)
                std::this_thread::sleep_for(50ms);
            if (IsPlayerProcess(pid)) {
                ADD_FAILURE() << "the player " << pid << " was left running";
                ::kill(pid, SIGKILL);
            }
        }
    }

    std::string OptionFolder() const { return config / "orbalon"; }

    TempDir outside;
};

TEST_F(ReadOnlyRun, ChangesNothingButTheOptionFileWrittenOnce) {
    const hostile::Watchdog watchdog("the read-only run", 120s);
    const hostile::TreeSnapshot programBefore = hostile::TakeSnapshot(program.path());

    OpenWindow();
    ASSERT_EQ(boxes.messages, std::vector<std::string>{}); // the player was found
    BrowseEverything();
    PlayEverySort();
    CloseWindow(); // quits, and closes the player
    EndPlayers();

    const hostile::TreeSnapshot configAfterFirst = hostile::TakeSnapshot(config.path());
    const std::set<std::string> allowed = {"", "orbalon", "orbalon/HKCU.reg",
                                           "orbalon/HKCU.reg.lock"};
    for (const auto& [path, state] : configAfterFirst)
        EXPECT_TRUE(allowed.contains(path)) << "written: " << path;
    const auto stored = ParseRegistryText(ReadWholeFile(RegistryFilePath()));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front().path, kOptionKey);
    const Registry registry(RegistryFilePath());
    EXPECT_EQ(registry.ReadDword(kOptionKey, "ShowMP3Info"), 1u);
    EXPECT_TRUE(registry.ReadDword(kOptionKey, "CloseWinAmpOnExit"));

    OpenWindow(); // the second start finds the option key and writes nothing
    BrowseEverything();
    CloseWindow();
    EXPECT_EQ(hostile::TakeSnapshot(config.path()), configAfterFirst);

    EXPECT_EQ(hostile::TakeSnapshot(program.path()), programBefore);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(kTrap));
    EXPECT_FALSE(std::filesystem::exists(outside / kTrap));
}

} // namespace
