// The play commands in a real main window, against a listening window of the player's class that
// records every message it receives, and the shell's recorder in place of real starts.

#include "app/WindowFixture.h"
#include "platform/Shell.h"
#include "platform/WindowMessages.h"
#include "playback/WinAmp.h"
#include "skin/StripCaptions.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orbalon {

// Readable failures.
void PrintTo(const WindowMessage& m, std::ostream* os) {
    *os << "{msg " << m.msg << ", wParam " << m.wParam << ", lParam " << m.lParam << ", dwData "
        << m.dwData << ", data \"" << m.data << "\"}";
}
// Each argument gets its own brackets, so a path with spaces can be told from two separate
// arguments.
void PrintTo(const ShellCall& call, std::ostream* os) {
    *os << call.program;
    for (const std::string& argument : call.arguments)
        *os << " [" << argument << "]";
}

namespace {

using testing_support::ReadWholeFile;

// Nothing has to exist at this path as long as the shell recorder takes the starts. The one test
// with a real start puts its own script here.
const std::string kPlayer = "/opt/player/orbalon-player";
const std::string kAlbum = "mp3/Артист/Альбомы/Альбом";
const char* const kTracks[] = {"01 - a.mp3", "02 - b.mp3", "03 - c.mp3"};

// Transport commands carry their number in wParam and leave the other fields zero or empty.
WindowMessage Command(std::uint64_t id) {
    return {WM_COMMAND, id, 0, 0, ""};
}
// The fade-out number is what the stop button sends in add mode, in place of the plain stop.
const WindowMessage kPrev = Command(40044), kPlay = Command(40045), kPause = Command(40046),
                    kStop = Command(40047), kNext = Command(40048), kFadeOut = Command(40147);
// Requests of this kind are told apart by lParam, not by wParam: 101 clears the player's list and
// 105 asks for the position.
const WindowMessage kClear{WM_USER, 0, 101, 0, ""};
const WindowMessage kPositionQuery{WM_USER, 0, 105, 0, ""};
// The data includes the closing NUL. It is built as a one-character string because appending the
// literal "\0" would add nothing.
WindowMessage Added(const std::string& path) {
    return {WM_COPYDATA, 0, 0, 100, path + std::string(1, '\0')};
}

// Stands in for the player: answers the position query with position, everything else with 1.
// Once answersLeft runs out it records messages but answers none, as a player that went away.
class RecordingPlayer {
public:
    // The handler may run while a test reads the list, so it shares a mutex with Take(). The two
    // settings that tests change are atomic because they are written without that lock.
    RecordingPlayer() {
        window_ = MessageWindow::Create("Winamp v1.x", [this](const WindowMessage& m) {
            const std::lock_guard lock(mutex_);
            // The message is recorded before the check for an answer, so a test also sees the one
            // the player received but left unanswered.
            received_.push_back(m);
            // With 2 set, two messages are answered and counted down to 0. The third is recorded
            // and then throws, as does each one after it. A negative value is neither 0 nor above
            // it, so it never runs out.
            if (answersLeft == 0)
                throw std::runtime_error("no answer");
            if (answersLeft > 0)
                --answersLeft;
            return m == kPositionQuery ? position.load() : 1;
        });
    }
    bool listening() const { return window_ != nullptr; }
    // Hands over the list and leaves an empty one, so each call returns just what arrived since
    // the call before.
    std::vector<WindowMessage> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(received_, {});
    }
    std::atomic<std::int32_t> position{-1};
    std::atomic<int> answersLeft{-1}; // -1: no end

private:
    std::mutex mutex_;
    std::vector<WindowMessage> received_;
    // Declared last so that it is destroyed first, while the mutex and the list its handler uses
    // still exist.
    std::unique_ptr<MessageWindow> window_;
};

// Each test starts with one album of three empty track files. Tests drive the form's handlers by
// hand and then compare two records: the messages the player's window received and the starts the
// shell was asked for. Both records are emptied when read, so a check covers what happened since
// the last one.
class PlayCommands : public testing_support::WindowTest {
protected:
    PlayCommands() {
        for (const char* track : kTracks)
            program.write(kAlbum + "/" + track, "");
    }
    // The body runs before the members are destroyed, so the window is gone before the recording
    // player is.
    ~PlayCommands() override { CloseWindow(); }

    // The player's path is set after opening, so it replaces whatever the window found for itself.
    // Call this before the helpers that use probe, such as Select and Check.
    TForm1Probe& Open() {
        TForm1Probe& f = OpenWindow();
        f.TIni.WinAmpExe = kPlayer;
        return f;
    }
    void StartPlayer() {
        player.reset(); // one window of the class at a time
        player = std::make_unique<RecordingPlayer>();
        ASSERT_TRUE(player->listening());
    }
    // Without a player this gives an empty list, so a table can expect "no messages" whether or
    // not one is running.
    std::vector<WindowMessage> Received() {
        return player ? player->Take() : std::vector<WindowMessage>{};
    }
    // The hung player goes: the waiting queue starts one player, however many ticks pass, and
    // hands over at the first tick after the new one has answered the position refresh (it may
    // have the hung one's handle).
    void ReplaceHungPlayer(TForm1Probe& f) {
        player.reset();
        f.Timer1Timer();
        f.Timer1Timer();
        // Two ticks have passed, yet exactly one start is expected, and it carries no file: the
        // tracks follow later as messages.
        EXPECT_EQ(TakeShellCalls(), (std::vector{ShellCall{kPlayer, {}}}));
        StartPlayer();
        // The order matters: this refresh gets the new player's first answer, and the tick after
        // it hands over the queue. The position query therefore stands first in what the callers
        // read afterwards.
        f.Timer2Timer();
        f.Timer1Timer();
    }
    std::vector<ShellCall> TakeShellCalls() { return std::exchange(shellCalls, {}); }

    // The path operator binds tighter than the plus, so the closing slash is added to the finished
    // path. The window keeps its album folder in the same form.
    std::string AlbumDir() const { return program / kAlbum + "/"; }
    std::string Track(int i) const { return AlbumDir() + kTracks[i]; }
    ShellCall Opened(const std::string& path) const { return {kPlayer, {path}}; }
    // The switch and the path are two separate arguments, so the path needs no quoting.
    ShellCall AddedByShell(const std::string& path) const { return {kPlayer, {"/Add", path}}; }

    // Signals are blocked until the function returns, so the row changes without the window's
    // selection handling taking part in the test.
    void Select(int row) {
        const QSignalBlocker quiet(probe->TracksList);
        probe->TracksList->setCurrentRow(row);
    }
    // Clears the marks of all rows first, so the given rows end up as the only checked ones
    // whatever the case before left behind.
    void Check(const std::vector<int>& rows) {
        for (int i = 0; i < probe->TracksList->count(); ++i)
            probe->TracksList->item(i)->setCheckState(Qt::Unchecked);
        for (const int row : rows)
            probe->TracksList->item(row)->setCheckState(Qt::Checked);
    }
    // Key events as the window receives them, through its key preview.
    void AltKey(QEvent::Type type, Qt::KeyboardModifiers before) {
        // The event is delivered before the call returns, so the mode can be checked at once. The
        // modifiers are those held before the key changed: none for the press, Alt itself for the
        // release.
        QKeyEvent event(type, Qt::Key_Alt, before);
        QApplication::sendEvent(probe->TracksList, &event);
    }
    void HoldAlt() { AltKey(QEvent::KeyPress, Qt::NoModifier); }
    void ReleaseAlt() { AltKey(QEvent::KeyRelease, Qt::AltModifier); }
    // The 200 ms wait of the from-here commands passes at once.
    void SteppingClock() { clock.step = 100.0 / kMsPerDay; }

    // A reference to the recorder's own list, not a copy, so emptying it through this name empties
    // the recorder.
    std::vector<ShellCall>& shellCalls = shell.calls;
    // Null stands for a player that is not running.
    std::unique_ptr<RecordingPlayer> player;
};

TEST_F(PlayCommands, TheAlbumIsOpenWithItsTracks) {
    TForm1Probe& f = Open();
    ASSERT_EQ(f.TracksList->count(), 3);
    EXPECT_EQ(f.TIni.AlbumDir, AlbumDir());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.TrackPath(i), Track(i));
    // A row the list does not hold has no file, and plays nothing.
    EXPECT_EQ(f.TrackPath(-1), std::nullopt);
    // The list has rows 0 to 2, so 3 is the first one past its end.
    EXPECT_EQ(f.TrackPath(3), std::nullopt);
}

TEST_F(PlayCommands, SelectedTrackIsOpenedOrAddedByMode) {
    TForm1Probe& f = Open();
    struct Case {
        const char* what;
        int row;
        bool addMode, playerRuns;
        std::vector<ShellCall> shell;
        std::vector<WindowMessage> messages;
    };
    // A plain play goes through the shell even when a player is running. In add mode the running
    // player gets the path as a message, and the shell with "/Add" is used just when there is
    // none.
    const Case cases[] = {
        {"no selection", -1, false, true, {}, {}},
        {"no selection, add mode", -1, true, false, {}, {}},
        {"no player: started with the track", 1, false, false, {Opened(Track(1))}, {}},
        {"a running player is not asked", 1, false, true, {Opened(Track(1))}, {}},
        {"add to the running player", 2, true, true, {}, {Added(Track(2))}},
        {"add with no player", 2, true, false, {AddedByShell(Track(2))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.playerRuns)
            StartPlayer();
        else
            player.reset();
        Select(c.row);
        f.AddMode = c.addMode;
        f.PlayActionExecute();
        EXPECT_EQ(TakeShellCalls(), c.shell);
        EXPECT_EQ(Received(), c.messages);
    }
    Select(0);
    f.AddMode = false;
    // Emitting the list's own signal checks that a double click is wired to the command, which the
    // direct calls above do not show.
    emit f.TracksList->itemDoubleClicked(f.TracksList->item(0)); // TracksListDblClick
    EXPECT_EQ(TakeShellCalls(), std::vector{Opened(Track(0))});
}

TEST_F(PlayCommands, CheckedTracksGoInOneTickOfTheQueue) {
    TForm1Probe& f = Open();
    StartPlayer();
    struct Case {
        const char* what;
        bool alt;
        std::vector<int> checked;
        std::vector<WindowMessage> run;
    };
    // Clearing belongs to the replacing mode and happens even with nothing checked, but play is
    // sent just when at least one track went over. Add mode sends the tracks alone.
    const Case cases[] = {
        {"replace and play", false, {0, 2}, {kClear, Added(Track(0)), Added(Track(2)), kPlay}},
        {"add mode neither clears nor plays", true, {0, 2}, {Added(Track(0)), Added(Track(2))}},
        {"nothing checked: cleared, not played", false, {}, {kClear}},
        {"nothing checked, add mode: nothing", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.alt)
            HoldAlt();
        else
            ReleaseAlt();
        Check(c.checked);
        f.SpeedButton3Click();
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_EQ(Received(), std::vector<WindowMessage>{}); // all waits for the tick
        // The tick is run by hand, and this single one must deliver the whole run and stop the
        // timer.
        f.Timer1Timer();
        EXPECT_EQ(Received(), c.run);
        EXPECT_FALSE(f.Timer1->isActive());
    }
    // A player was listening in every case, so the queue had no reason to start one.
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

TEST_F(PlayCommands, QueueStartsThePlayerAndRunsOnceItsWindowExists) {
    TForm1Probe& f = Open();
    Check({0});
    f.SpeedButton3Click();
    EXPECT_EQ(TakeShellCalls(), (std::vector{ShellCall{kPlayer, {}}})); // started with no file
    f.Timer1Timer();
    EXPECT_TRUE(f.Timer1->isActive()); // still waiting
    f.SpeedButton3Click();             // asked again while waiting
    // The record was emptied after the first click, so this counts the tick and the second click
    // together: they cause one more start between them.
    EXPECT_EQ(TakeShellCalls(), (std::vector{ShellCall{kPlayer, {}}}));
    Check({1}); // the run takes the marks of its own tick
    StartPlayer();
    f.Timer1Timer();
    // Track 0 was checked at both clicks and track 1 just before the tick. Only track 1 is sent,
    // and asking twice still gives one run.
    EXPECT_EQ(Received(), (std::vector{kClear, Added(Track(1)), kPlay}));
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

// The player stops answering halfway through the whole-album run and then goes: one new player is
// started once it has gone, and the rest reaches that one in album order, each track once.
TEST_F(PlayCommands, TracksLeftWhenThePlayerGoesAwayReachTheNextOneInOrder) {
    TForm1Probe& f = Open();
    StartPlayer();
    player->answersLeft = 2; // the clear and the first track
    f.SpeedButton2Click();
    f.Timer1Timer();
    // The clear and track 0 used up the two answers. Track 1 arrived but got no answer, so it
    // still counts as undelivered and the timer stays on.
    EXPECT_EQ(Received(), (std::vector{kClear, Added(Track(0)), Added(Track(1))}));
    EXPECT_TRUE(f.Timer1->isActive());
    // Found again while it hangs, it gets nothing more, and no player is started that would only
    // hand its command line to it.
    f.Timer1Timer();
    EXPECT_EQ(Received(), std::vector<WindowMessage>{});
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
    ReplaceHungPlayer(f);
    // The run resumes at track 1, the one left unanswered. There is no second clear, since the
    // first player had already answered that step, and play comes after the last track.
    EXPECT_EQ(Received(), (std::vector{kPositionQuery, Added(Track(1)), Added(Track(2)), kPlay}));
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

// The position refresh found the player hung: the whole-album run does not wait on it but on the
// next player that answers, started once the hung one has gone.
TEST_F(PlayCommands, APlayerKnownToHangGetsNoQueueRun) {
    TForm1Probe& f = Open();
    StartPlayer();
    // With no answers left from the start, the position query is the first message to fail. That
    // is how the window learns that the player hangs before a run is queued.
    player->answersLeft = 0;
    f.Timer2Timer();
    f.SpeedButton2Click();
    f.Timer1Timer();
    EXPECT_EQ(Received(), std::vector{kPositionQuery});
    EXPECT_TRUE(f.Timer1->isActive());
    ReplaceHungPlayer(f);
    // Nothing of this run had been delivered before the change of players, so the new one gets it
    // from the clear onwards.
    EXPECT_EQ(Received(), (std::vector{kPositionQuery, kClear, Added(Track(0)), Added(Track(1)),
                                       Added(Track(2)), kPlay}));
    EXPECT_FALSE(f.Timer1->isActive());
}

TEST_F(PlayCommands, QueueOfAnEmptyListDoesNotStart) {
    TForm1Probe& f = Open();
    f.TracksList->clear();
    f.SpeedButton3Click();
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

TEST_F(PlayCommands, NextFromHereLeavesAddModeOffWhileAltIsHeld) {
    TForm1Probe& f = Open();
    StartPlayer();
    // The clock's step is 100 ms written as a fraction of a day, so the 200 ms wait spans two
    // steps without real time passing.
    SteppingClock();
    int selectionEvents = 0;
    // Select blocks the list's signals, so a count above zero could only come from the command
    // itself moving the row.
    QObject::connect(f.TracksList, &QListWidget::currentRowChanged, [&] { ++selectionEvents; });
    Select(0);
    HoldAlt();
    ASSERT_TRUE(f.AddMode);
    // In add mode this button moves the selection on and plays that track, here from row 0 to row
    // 1, instead of sending the player its next command.
    f.SPeedButton7Click();
    EXPECT_EQ(TakeShellCalls(), std::vector{Opened(Track(1))}); // played alone
    EXPECT_EQ(f.TracksList->currentRow(), 1);
    EXPECT_EQ(selectionEvents, 0); // the selection handling does not run
    EXPECT_FALSE(f.AddMode);
    // This press carries no auto-repeat flag, so add mode can stay off only because Alt has not
    // been released in between.
    HoldAlt(); // the key repeats while held
    f.SPeedButton7Click();
    // With add mode off the same button sends the plain command and leaves the row alone. Being
    // the only message, it also shows that the first click sent none.
    EXPECT_EQ(Received(), std::vector{kNext});
    EXPECT_EQ(f.TracksList->currentRow(), 1);
    // A release followed by a new press turns add mode on again.
    ReleaseAlt();
    HoldAlt();
    EXPECT_TRUE(f.AddMode);
}

TEST_F(PlayCommands, FromHereStopsAtTheEndsOfTheList) {
    TForm1Probe& f = Open();
    StartPlayer();
    SteppingClock();
    struct Case {
        const char* what;
        void (TForm1Probe::*command)();
        int from, to;
        std::vector<ShellCall> shell;
    };
    // At either end the row stays and nothing plays. With no selection the row is -1, so the next
    // one is 0 and the first track is opened.
    const Case cases[] = {
        {"previous at the first entry", &TForm1Probe::SPeedButton6Click, 0, 0, {}},
        {"next at the last entry", &TForm1Probe::SPeedButton7Click, 2, 2, {}},
        {"next with no selection", &TForm1Probe::SPeedButton7Click, -1, 0, {Opened(Track(0))}},
        {"previous", &TForm1Probe::SPeedButton6Click, 2, 1, {Opened(Track(1))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.from);
        // Set again for each case because a from-here command that plays switches add mode off.
        f.AddMode = true;
        (f.*c.command)();
        EXPECT_EQ(f.TracksList->currentRow(), c.to);
        EXPECT_EQ(TakeShellCalls(), c.shell);
        EXPECT_EQ(Received(), std::vector<WindowMessage>{});
    }
}

TEST_F(PlayCommands, TransportCommandsNeedARunningPlayer) {
    TForm1Probe& f = Open();
    struct Case {
        void (TForm1Probe::*command)();
        bool addMode;
        WindowMessage sent;
    };
    // Pause ignores add mode, while stop turns into the fade-out. Previous and next are listed
    // here without add mode only, since in add mode they act on the track list instead.
    const Case cases[] = {
        {&TForm1Probe::SPeedButton6Click, false, kPrev},
        {&TForm1Probe::SPeedButton7Click, false, kNext},
        {&TForm1Probe::SPeedButton4Click, false, kPause},
        {&TForm1Probe::SPeedButton4Click, true, kPause},
        {&TForm1Probe::SPeedButton5Click, false, kStop},
        {&TForm1Probe::SPeedButton5Click, true, kFadeOut},
    };
    // The run without a player comes second, so none is listening in the from-here checks after
    // the loop either.
    for (const bool playerRuns : {true, false}) {
        if (playerRuns)
            StartPlayer();
        else
            player.reset();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "running " << playerRuns << ", message "
                                            << c.sent.wParam << ", add " << c.addMode);
            Select(1);
            f.AddMode = c.addMode;
            (f.*c.command)();
            EXPECT_EQ(Received(), playerRuns ? std::vector{c.sent} : std::vector<WindowMessage>{});
            EXPECT_EQ(f.TracksList->currentRow(), 1);
        }
    }
    // Previous and next from here with no player neither move nor play.
    for (auto command : {&TForm1Probe::SPeedButton6Click, &TForm1Probe::SPeedButton7Click}) {
        f.AddMode = true;
        (f.*command)();
        EXPECT_EQ(f.TracksList->currentRow(), 1);
        // A command that did nothing leaves add mode on, unlike one that played a track.
        EXPECT_TRUE(f.AddMode);
    }
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

TEST_F(PlayCommands, WholeAlbumPrefersItsPlaylist) {
    TForm1Probe& f = Open();
    const std::string dir = AlbumDir();
    struct Case {
        const char* what;
        std::vector<const char*> files;
        bool addMode, playerRuns;
        std::vector<ShellCall> shell;
        std::vector<WindowMessage> messages;
    };
    // A playlist found in the album folder is handed over as one file, by the same four ways as a
    // single track: opened by the shell, or in add mode sent to the running player or passed with
    // "/Add".
    const Case cases[] = {
        {"playlist.m3u before list.m3u",
         {"playlist.m3u", "list.m3u"},
         false,
         true,
         {Opened(dir + "playlist.m3u")},
         {}},
        {"named after the album", {"Альбом.m3u"}, false, false, {Opened(dir + "Альбом.m3u")}, {}},
        {"list.m3u added to the running player",
         {"list.m3u"},
         true,
         true,
         {},
         {Added(dir + "list.m3u")}},
        {"list.m3u added with no player",
         {"list.m3u"},
         true,
         false,
         {AddedByShell(dir + "list.m3u")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : c.files)
            program.write(kAlbum + "/" + file, "#EXTM3U\n");
        if (c.playerRuns)
            StartPlayer();
        else
            player.reset();
        f.AddMode = c.addMode;
        f.SpeedButton2Click();
        // With a playlist there is nothing to hand over track by track, so the queue must stay
        // idle.
        EXPECT_FALSE(f.Timer1->isActive());
        EXPECT_EQ(TakeShellCalls(), c.shell);
        EXPECT_EQ(Received(), c.messages);
        // The files go again so that the next case finds no playlist but its own. A playlist.m3u
        // left behind would win over the list.m3u cases.
        for (const char* file : c.files)
            std::filesystem::remove(program / kAlbum + "/" + file);
    }
}

TEST_F(PlayCommands, WholeAlbumWithoutPlaylistQueuesEveryTrack) {
    TForm1Probe& f = Open();
    StartPlayer();
    Check({1});
    // The state that a checked-tracks run would leave behind. The whole-album command has to reset
    // it, or just the one checked track would be sent.
    f.QueueCheckedOnly = true;
    f.SpeedButton2Click();
    EXPECT_FALSE(f.QueueCheckedOnly);
    f.Timer1Timer();
    EXPECT_EQ(Received(),
              (std::vector{kClear, Added(Track(0)), Added(Track(1)), Added(Track(2)), kPlay}));
}

TEST_F(PlayCommands, PlaylistThatVanishedIsNotHandedOver) {
    TForm1Probe& f = Open();
    // The command is called with a path that was not written, as if the file had gone between the
    // search and the start.
    f.PlayAlbumPlaylist(AlbumDir() + "playlist.m3u");
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
}

TEST_F(PlayCommands, PositionShowsMinutesAndSecondsElseTheArtist) {
    TForm1Probe& f = Open();
    struct Case {
        bool playerRuns;
        std::int32_t position;
        const char* artist;
        const char* caption;
        bool visible;
    };
    // Whole seconds count: 999 ms is still 0 and shows the artist, and 65432 ms is 65 seconds,
    // "01:05". Minutes wrap at the hour, so 3725000 ms, or 62 minutes and 5 seconds, is shown as
    // "02:05". A time is visible with either name, but an artist of six letters is hidden where
    // one of five is shown.
    const Case cases[] = {
        {true, 999, "Абвгд", "Абвгд", true},      {true, 1000, "Абвгд", "00:01", true},
        {true, 65'432, "Абвгде", "01:05", true},  {true, 3'725'000, "Абвгд", "02:05", true},
        {true, -1, "Абвгде", "Абвгде", false},    {false, 5000, "Абвгд", "Абвгд", true},
        {false, 5000, "Абвгде", "Абвгде", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.artist << " " << c.playerRuns);
        if (c.playerRuns) {
            StartPlayer();
            player->position = c.position;
        } else {
            player.reset();
        }
        f.MainBox->setEditText(QString::fromUtf8(c.artist));
        f.Timer2Timer();
        EXPECT_EQ(f.Label1->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(!f.Label1->isHidden(), c.visible);
        // Each refresh asks the player exactly once and asks nothing when none is running.
        EXPECT_EQ(Received(),
                  c.playerRuns ? std::vector{kPositionQuery} : std::vector<WindowMessage>{});
    }
}

TEST_F(PlayCommands, EnterPlaysTheSelectedTrackAndAddsItWithAlt) {
    TForm1Probe& f = Open();
    StartPlayer();
    Select(1);
    QTest::keyClick(f.TracksList, Qt::Key_Return);
    QTest::keyClick(f.TracksList, Qt::Key_Enter, Qt::KeypadModifier);
    // The two Enter keys have different key codes, and each must play the track once.
    EXPECT_EQ(TakeShellCalls(), (std::vector{Opened(Track(1)), Opened(Track(1))}));
    HoldAlt();
    QTest::keyClick(f.TracksList, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Received(), std::vector{Added(Track(1))});
    ReleaseAlt();
    // A held key repeats; only its first press plays.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    // The last argument of the event marks it as an automatic repeat. The empty shell record at
    // the end shows that it played nothing.
    QApplication::sendEvent(f.TracksList, &repeated);
    // Space still ticks the entry, and plays nothing.
    QTest::keyClick(f.TracksList, Qt::Key_Space);
    EXPECT_EQ(f.TracksList->item(1)->checkState(), Qt::Checked);
    QTest::keyClick(f.TracksList, Qt::Key_Space);
    EXPECT_EQ(f.TracksList->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(TakeShellCalls(), std::vector<ShellCall>{});
    EXPECT_EQ(Received(), std::vector<WindowMessage>{});
}

TEST_F(PlayCommands, StripCellsArePushButtonsThatRunTheirCommandsWithoutAlt) {
    TForm1Probe& f = Open();
    // The cells are compared in screen coordinates and clicked with the mouse, so the window has
    // to be on the screen.
    f.window.show();
    StartPlayer();
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(f.ButtonsImage);
    ASSERT_EQ(strip->childCount(), 7);
    // The captions of the strip's own tables, as its caption box shows them.
    const auto caption = [](int i, bool alt) {
        // The caption table counts the cells from 1, the accessible children from 0.
        return QString::fromUtf8(StripCaption(i + 1, alt));
    };
    for (int i = 0; i < 7; ++i) {
        QAccessibleInterface* cell = strip->child(i);
        EXPECT_EQ(cell->role(), QAccessible::Button);
        EXPECT_EQ(cell->parent(), strip);
        EXPECT_EQ(strip->indexOfChild(cell), i);
        EXPECT_EQ(cell->text(QAccessible::Name), caption(i, false));
        // The round button's square in the strip, on the screen.
        const QRect place(f.ButtonsImage->mapToGlobal(QPoint(30 * i + 6, 9)), QSize(21, 21));
        // For the third cell, i = 2, the square starts at x = 2 * 30 + 6 = 66 and is 21 pixels
        // wide, so it covers 66 to 86 within the strip. The centre used for the lookup below is x
        // = 76.
        EXPECT_EQ(cell->rect(), place) << i;
        EXPECT_EQ(strip->childAt(place.center().x(), place.center().y()), cell);
    }
    HoldAlt();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(strip->child(i)->text(QAccessible::Name), caption(i, true));

    // Pressed while Alt is held, each runs what a click on its cell runs with Alt up.
    struct Case {
        int cell;
        std::vector<ShellCall> shell;
        std::vector<WindowMessage> messages;
        bool queued;
    };
    // The results are those without add mode: plain previous and next instead of the from-here
    // moves, stop instead of the fade-out, and the selected track opened, not added. Cells 3 and 4
    // only start the queue timer, so no message has gone out yet.
    const Case cases[] = {
        {1, {}, {kPrev}, false}, {2, {Opened(Track(1))}, {}, false}, {3, {}, {}, true},
        {4, {}, {}, true},       {5, {}, {kPause}, false},           {6, {}, {kStop}, false},
        {7, {}, {kNext}, false},
    };
    // The button is pressed through its accessible action, the way an assistive tool would do it,
    // while Alt is still held.
    const std::function<void(int)> press = [&](int cell) {
        strip->child(cell - 1)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(f.AddMode); // Alt is still down
    };
    // Alt is let go for the click and pressed again afterwards, so both ways leave it held for the
    // next case.
    const std::function<void(int)> click = [&](int cell) {
        ReleaseAlt();
        QTest::mouseClick(f.ButtonsImage, Qt::LeftButton, Qt::NoModifier,
                          f.ButtonsImage->mapFromGlobal(strip->child(cell - 1)->rect().center()));
        HoldAlt();
    };
    // Both pairs must have the same type to stand in one list, which is why the two lambdas are
    // stored as std::function.
    for (const auto& [how, run] : {std::pair{"press", press}, std::pair{"click", click}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << how << " " << c.cell);
            Select(1);
            run(c.cell);
            EXPECT_EQ(TakeShellCalls(), c.shell);
            EXPECT_EQ(Received(), c.messages);
            EXPECT_EQ(f.Timer1->isActive(), c.queued);
            // Alt was down during the press, yet the queued run must still be one that replaces
            // the player's list.
            EXPECT_FALSE(f.QueueAppend);
            // The pending run is dropped here, or the next case would find the timer already
            // active.
            f.Timer1->stop();
        }
    }
    ReleaseAlt();
    // The captions follow the key back: with Alt up the sixth cell reads as the plain stop again.
    EXPECT_EQ(strip->child(5)->text(QAccessible::Name), QString::fromUtf8("Стоп"));
}

// One start for real: the player is a script that writes down the arguments it was given.
TEST_F(PlayCommands, TheShellHandsTheNameOverExactly) {
    TForm1Probe& f = Open();
    const std::string out = program / "arguments.txt";
    // The script writes one argument per line to a side file and renames it when done. The loop
    // below waits for the final name, so it cannot read a half-written list.
    const std::string script =
        program.write("recorder.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out +
                                         ".part' && mv '" + out + ".part' '" + out + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    f.TIni.WinAmpExe = script;
    shell.realStarts = true;
    // Spaces, double quotes and a closing backslash are the characters that a command line joined
    // into one string would have to escape.
    const std::string name = AlbumDir() + "say \"hi\" \\";
    f.AddToWinAmp(name);
    // Waits at most 1000 times 10 ms, about ten seconds, and goes on as soon as the file is there.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Two lines mean two arguments: the path arrived whole, neither split at its spaces nor with
    // its quotes removed.
    EXPECT_EQ(ReadWholeFile(out), "/Add\n" + name + "\n");
}

} // namespace
} // namespace orbalon
