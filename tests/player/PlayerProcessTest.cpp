// The real orbalon-player on its silent sink, driven through TWinAmpControl as the window drives
// it. Each test has its own window folder and registry, so tests may run side by side.

#include "Mp3Fixture.h"
#include "PlayerLauncher.h"
#include "StalledShare.h"
#include "Waiting.h"
#include "platform/Registry.h"
#include "playback/QueueDelivery.h"
#include "playback/WinAmp.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbalon {
namespace {

using namespace std::chrono_literals;
using player_fixtures::MakeSineMp3;
using player_fixtures::SpawnPlayer;
using player_fixtures::StalledShare;
using player_fixtures::WaitFor;
using testing_support::TempDir;
using Args = std::vector<std::string>;

const std::string kPlayer = ORBALON_PLAYER_PROGRAM;

class PlayerProcess : public testing::Test {
protected:
    void SetUp() override {
        ::chmod(runtime.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    }

    void TearDown() override {
        if (WinAmp.GoFindWinAmp())
            WinAmp.CloseWinAmp();
        for (pid_t pid : children)
            EXPECT_TRUE(Reaped(pid)) << "the player did not exit on close";
    }

    // Starts the player with args; its report goes to a file of the test.
    pid_t Start(const Args& args) {
        const pid_t pid = SpawnPlayer(kPlayer, args, runtime / "player.log");
        EXPECT_GT(pid, 0);
        children.push_back(pid);
        return pid;
    }

    void StartAndFind(const Args& args = {}) {
        Start(args);
        ASSERT_TRUE(WaitFor([&] { return WinAmp.GoFindWinAmp() != 0; }));
    }

    // Waits for the child to end; its exit status, or -1 when it is still running.
    int ExitStatus(pid_t pid, std::chrono::milliseconds limit = 5s) {
        int status = -1;
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
        if (!ended)
            return -1;
        std::erase(children, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    // The process has ended, or is ending: its first thread is gone, and the others with it,
    // but for those the kernel holds inside a request to a file system.
    static bool NothingRunsOf(pid_t pid) {
        std::string stat;
        try {
            stat = testing_support::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
        } catch (const std::runtime_error&) {
            return true;
        }
        const auto name = stat.rfind(')');
        return name == std::string::npos || stat.compare(name, 3, ") Z") == 0;
    }

    bool Reaped(pid_t pid) {
        int status = 0;
        if (WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 5s))
            return true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return false;
    }

    std::string Track(const std::string& name, double seconds) {
        return music.write(name, MakeSineMp3({.seconds = seconds}));
    }
    // So long that no test sees it end: an entry that ends within a test's wait is another.
    std::string LongTrack(const std::string& name) {
        return music.write(name,
                           MakeSineMp3({.seconds = 120.0, .rate = 8000, .channels = 1, .kbps = 8}));
    }

    bool Playing() { return WinAmp.GetPlayingTime() > 0; }
    bool Stopped() { return WinAmp.GetPlayingTime() == -1; }

    TempDir runtime, config, music;
    TWinAmpControl WinAmp;
    std::vector<pid_t> children;
};

bool IsBetweenExclusive(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value > low && value < high;
}

// How fast the position goes is the silent sink's own test, on a clock of its own; here the
// real process shows that it goes, holds and ends.
TEST_F(PlayerProcess, PositionAdvancesPauseHoldsItStopEndsIt) {
    StartAndFind({Track("long.mp3", 6.0)});
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
    const auto first = WinAmp.GetPlayingTime();
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > first; }));

    // A command is carried out before it is answered, and a pause holds the position at once.
    WinAmp.Pause();
    const auto held = WinAmp.GetPlayingTime();
    EXPECT_GT(held, 0);
    for (int query = 0; query < 10; ++query)
        EXPECT_EQ(WinAmp.GetPlayingTime(), held);
    WinAmp.Pause();
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > held; }));

    WinAmp.Stop();
    EXPECT_EQ(WinAmp.GetPlayingTime(), -1);
}

TEST_F(PlayerProcess, MovesThroughItsPlaylistAndStopsAtTheEnd) {
    const std::string longTrack = LongTrack("long.mp3"), shortTrack = Track("short.mp3", 0.5);
    StartAndFind();
    EXPECT_TRUE(Stopped());
    WinAmp.AddFileToPlayList(longTrack);
    WinAmp.AddFileToPlayList(shortTrack);
    EXPECT_TRUE(Stopped());
    WinAmp.Play();
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > 700; }));
    // Only the short entry ends while the test waits, and it is the last one.
    WinAmp.NextTrack();
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
    WinAmp.PrevTrack();
    WinAmp.Play();
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > 700; }));

    WinAmp.ClearPlayList();
    EXPECT_TRUE(Stopped());
    WinAmp.Play();
    EXPECT_TRUE(Stopped());
    WinAmp.AddFileToPlayList(shortTrack);
    WinAmp.Play();
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
}

TEST_F(PlayerProcess, FadesOutAndCloses) {
    const pid_t pid = Start({LongTrack("long.mp3")});
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GoFindWinAmp() && Playing(); }));
    WinAmp.StopWithFadeout();
    EXPECT_TRUE(Playing());
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
    WinAmp.CloseWinAmp();
    EXPECT_EQ(ExitStatus(pid), 0);
    EXPECT_EQ(FindWindowA(kWinAmpClassName), 0u);
}

TEST_F(PlayerProcess, ASecondProcessHandsItsCommandLineOver) {
    const std::string longTrack = LongTrack("long.mp3"), shortTrack = Track("short.mp3", 0.5);
    StartAndFind();
    const HWND window = WinAmp.GoFindWinAmp();
    EXPECT_EQ(ExitStatus(Start({longTrack})), 0);
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > 700; }));
    EXPECT_EQ(ExitStatus(Start({"/Add", shortTrack})), 0);
    EXPECT_EQ(WinAmp.GoFindWinAmp(), window);
    // The added entry joins once the player's own reader has looked at its name, and next does
    // nothing until then: only the short entry, played to its end, stops the player.
    ASSERT_TRUE(WaitFor([&] {
        WinAmp.NextTrack();
        return Stopped();
    }));
}

// Stopped with SIGSTOP, the player still takes connections but answers nothing: a whole-album
// run waits on it for its first message only and holds the rest; the position refresh finds it
// hung; resumed, it answers again.
TEST_F(PlayerProcess, AStoppedPlayerIsWaitedOnOncePerCommand) {
    const std::string track = Track("a.mp3", 3.0);
    StartAndFind();
    const pid_t pid = children.back();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid); // stopped, not about to be
    ASSERT_TRUE(WIFSTOPPED(status));
    const QueueDelivery album{true, std::vector<std::string>(40, track), true};
    EXPECT_EQ(Deliver(WinAmp, album), album);
    EXPECT_FALSE(WinAmp.FoundWinAmp);
    EXPECT_EQ(WinAmp.SendToWinAmp(WM_USER, 0, 105), -1);

    ASSERT_NE(WinAmp.GoFindWinAmp(), 0u);
    EXPECT_TRUE(WinAmp.FoundWinAmpHangs());
    EXPECT_EQ(WinAmp.GetPlayingTime(), 0);

    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(WaitFor([&] {
        WinAmp.GoFindWinAmp();
        return WinAmp.GetPlayingTime() == -1 && WinAmp.FoundWinAmp;
    }));
    EXPECT_EQ(Deliver(WinAmp, album), std::nullopt);
    EXPECT_TRUE(WaitFor([&] { return Playing(); }));
}

// A playlist written on Windows (backslashes, other letter case) of 20,000 entries over 2,000
// artist folders: the hand-over is answered at once and the window keeps answering while the
// list is expanded.
TEST_F(PlayerProcess, ALargePlaylistHandedOverIsTakenAtOnce) {
    std::string playlist;
    for (int artist = 0; artist < 2000; ++artist) {
        const std::string folder = "Artist " + std::to_string(artist);
        for (int track = 0; track < 10; ++track) {
            const std::string name = "Track " + std::to_string(track) + ".mp3";
            music.write(folder + "/" + name, "");
            playlist += "ARTIST " + std::to_string(artist) + "\\TRACK " + std::to_string(track) +
                        ".MP3\r\n";
        }
    }
    Track("Last/Real.mp3", 3.0);
    playlist += "LAST\\REAL.MP3\r\n";
    const std::string list = music.write("big.m3u", playlist);
    StartAndFind();
    EXPECT_EQ(ExitStatus(Start({list})), 0);
    WinAmp.GetPlayingTime();
    EXPECT_TRUE(WinAmp.FoundWinAmp) << "the position query went unanswered";
    // The unplayable entries are passed over, down to the one that plays.
    EXPECT_TRUE(WaitFor([&] { return Playing(); }, 20s));
}

// Another process holds the option file's lock for good (a writer stopped halfway): the player
// gives up recording its folder after a moment and plays.
TEST_F(PlayerProcess, AHeldLockOnTheOptionFileDoesNotKeepItFromPlaying) {
    const std::string track = Track("a.mp3", 3.0);
    const std::string lockFile = config.write("orbalon/HKCU.reg.lock", "");
    const int holder = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    StartAndFind({track});
    EXPECT_TRUE(WaitFor([&] { return Playing(); }));
    ::close(holder);
}

TEST_F(PlayerProcess, TwoStartedAtOnceEndAsOne) {
    const pid_t first = Start({"/Add", Track("a.mp3", 4.0)});
    const pid_t second = Start({"/Add", Track("b.mp3", 4.0)});
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GoFindWinAmp() != 0; }));
    // One of them hands over and exits; the other holds both files, in either order.
    ASSERT_TRUE(WaitFor([&] {
        return ::waitpid(first, nullptr, WNOHANG) == first ||
               ::waitpid(second, nullptr, WNOHANG) == second;
    }));
    std::erase_if(children, [](pid_t pid) { return ::kill(pid, 0) != 0; });
    ASSERT_EQ(children.size(), 1u);
    WinAmp.Play();
    ASSERT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > 1000; }));
    // Only a second entry starts again from its beginning; the last one would play on, then stop.
    const std::int32_t before = WinAmp.GetPlayingTime();
    WinAmp.NextTrack();
    ASSERT_TRUE(WaitFor([&] { return IsBetweenExclusive(WinAmp.GetPlayingTime(), 0, before); }));
}

TEST_F(PlayerProcess, PlaysAWindowsPlaylist) {
    Track("Альбом/Песня.mp3", 3.0);
    // "альбом\песня.mp3" in Windows-1251, counted from the playlist's folder.
    const std::string playlist = music.write(
        "list.m3u", "#EXTM3U\r\n\xE0\xEB\xFC\xE1\xEE\xEC\\\xEF\xE5\xF1\xED\xFF.mp3\r\n");
    StartAndFind({playlist});
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
}

// A share whose server has gone away holds up no command: the add waits for the share, the
// stop that follows takes effect at once, and the window is answered throughout.
TEST_F(PlayerProcess, AShareThatStopsAnsweringHoldsUpNoCommand) {
    const TempDir remote;
    remote.write("far.mp3", MakeSineMp3({.seconds = 1.0}));
    StalledShare share(remote.path());
    if (share.WhyNot())
        GTEST_SKIP() << *share.WhyNot();
    StartAndFind({Track("long.mp3", 6.0)});
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
    share.Stall();
    WinAmp.AddFileToPlayList(share / "far.mp3");
    WinAmp.Stop();
    EXPECT_EQ(WinAmp.GetPlayingTime(), -1);
    EXPECT_TRUE(WinAmp.FoundWinAmp);
    WinAmp.ClearPlayList();
    WinAmp.Play();
    EXPECT_EQ(WinAmp.GetPlayingTime(), -1);
    EXPECT_TRUE(WinAmp.FoundWinAmp);
}

// The player is told to close while its sound waits to open an entry on a share that has stopped
// answering and its commands wait to read a name there: it ends all the same.
TEST_F(PlayerProcess, EndsWhateverAFileOnAStalledShareDoes) {
    const TempDir remote;
    for (const char* name : {"far.mp3", "next.mp3", "added.mp3"})
        remote.write(name, MakeSineMp3({.seconds = 6.0}));
    const struct {
        const char* how;
        std::function<void(TWinAmpControl&, pid_t)> close;
    } ways[] = {
        {"the close command", [](TWinAmpControl& player, pid_t) { player.CloseWinAmp(); }},
        {"SIGTERM", [](TWinAmpControl&, pid_t pid) { ::kill(pid, SIGTERM); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        StalledShare share(remote.path());
        if (share.WhyNot())
            GTEST_SKIP() << *share.WhyNot();
        const pid_t pid = Start({share / "far.mp3", share / "next.mp3"});
        ASSERT_TRUE(WaitFor([&] { return WinAmp.GoFindWinAmp() && Playing(); }));
        share.Stall();
        WinAmp.NextTrack();
        WinAmp.AddFileToPlayList(share / "added.mp3");
        EXPECT_EQ(WinAmp.GetPlayingTime(), 0) << "the next entry is not heard yet";
        EXPECT_TRUE(WinAmp.FoundWinAmp);
        way.close(WinAmp, pid);
        // The kernel holds on to a thread inside a read the share's server has taken until it
        // answers, even when the process is killed; the player's own code must be gone all the
        // same, and with it its window.
        EXPECT_TRUE(WaitFor([&] { return NothingRunsOf(pid); }, 5s));
        EXPECT_EQ(FindWindowA(kWinAmpClassName), 0u);
        share.Answer();
        EXPECT_EQ(ExitStatus(pid), 0);
    }
}

// A connection to the player's window socket that says whatever it is given, or nothing.
class RawClient {
public:
    RawClient() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = WindowDirectory() + "/" + std::string(kWinAmpClassName);
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    void say(std::string_view bytes) {
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

private:
    int fd_;
    bool connected_ = false;
};

TEST_F(PlayerProcess, BadInputNeverStopsIt) {
    StartAndFind();
    // A client that says nothing holds nobody up: a stuck player would make the query give 0.
    RawClient silent;
    ASSERT_TRUE(silent.connected());
    EXPECT_EQ(WinAmp.GetPlayingTime(), -1);
    for (std::string_view garbage : {std::string_view("WMSX\x11\x01"), std::string_view("x")}) {
        RawClient client;
        client.say(garbage);
    }
    // A record naming a file that is no MP3, one without its zero byte, one of an unknown kind.
    const std::string text = music.write("text.mp3", "not audio");
    for (const auto& [kind, data] :
         {std::pair<std::uint64_t, std::string>{100, text + '\0'}, {100, text}, {7, text + '\0'}}) {
        const COPYDATASTRUCT record{kind, static_cast<std::uint32_t>(data.size()), data.data()};
        SendMessageA(WinAmp.GoFindWinAmp(), WM_COPYDATA, 0,
                     reinterpret_cast<std::intptr_t>(&record));
    }
    WinAmp.AddFileToPlayList(Track("good.mp3", 3.0));
    WinAmp.Play();
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
}

TEST_F(PlayerProcess, RecordsItsFolderAndKeepsAnotherTrustedPlayers) {
    StartAndFind();
    const std::string file = config / "orbalon/HKCU.reg";
    const std::string folder = ORBALON_PLAYER_FOLDER;
    EXPECT_TRUE(
        WaitFor([&] { return Registry(file).ReadString("Software\\Winamp", "") == folder; }));
    EXPECT_TRUE(WaitFor([&] {
        return testing_support::ReadWholeFile(runtime / "player.log").find("silent") !=
               std::string::npos;
    }));

    WinAmp.CloseWinAmp();
    ASSERT_TRUE(Reaped(children.back()));
    children.pop_back();
    // Another player the program would start keeps the record.
    const TempDir other;
    const std::string copy = other.write("orbalon-player", "#!/bin/sh\n");
    ::chmod(copy.c_str(), 0755);
    Registry(file).SetValues("Software\\Winamp", {{"", other.path()}});
    StartAndFind();
    EXPECT_EQ(Registry(file).ReadString("Software\\Winamp", ""), other.path());
}

TEST_F(PlayerProcess, ReplacesARecordThatNamesNoPlayerOfItsOwnUser) {
    const std::string file = config / "orbalon/HKCU.reg";
    const std::string folder = ORBALON_PLAYER_FOLDER;
    const TempDir gone;
    const TempDir theirs;
    std::vector<std::string> records = {"/elsewhere", gone / "removed"};
    if (!testing_support::WhyNoOtherUser()) {
        const std::string copy = theirs.write("orbalon-player", "#!/bin/sh\n");
        ::chmod(copy.c_str(), 0755);
        ASSERT_TRUE(testing_support::GiveToOtherUser(copy));
        records.push_back(theirs.path());
    }
    for (const std::string& recorded : records) {
        Registry(file).SetValues("Software\\Winamp", {{"", recorded}});
        StartAndFind();
        EXPECT_TRUE(WaitFor([&] {
            return Registry(file).ReadString("Software\\Winamp", "") == folder;
        })) << recorded;
        WinAmp.CloseWinAmp();
        ASSERT_TRUE(Reaped(children.back()));
        children.pop_back();
    }
}

} // namespace
} // namespace orbalon
