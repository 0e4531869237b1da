// The session's link to the player, with no window: what becomes of each command, the wait of
// previous and next from here, and a player that never answers holding neither a command, a
// position refresh nor the session's end.

#include "platform/WindowMessages.h"
#include "session/Session.h"
#include "session/SessionProbe.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbalon {
namespace {

using testing_support::TempDir;
using namespace std::chrono_literals;

// A window of the player's class. Answering, it answers 1 (the position: 5 s); otherwise it
// takes each message and gives no answer, at once or, when blocking, never until released.
class Player {
public:
    enum class Mode { Answers, DropsAtOnce, NeverAnswers };

    Player() {
        window_ = MessageWindow::Create("Winamp v1.x", [this](const WindowMessage& m) {
            std::unique_lock lock(mutex_);
            received_.push_back(m);
            if (mode_ == Mode::DropsAtOnce)
                throw std::runtime_error("no answer");
            released_.wait(lock, [&] { return mode_ != Mode::NeverAnswers; });
            if (mode_ != Mode::Answers)
                throw std::runtime_error("no answer");
            return m.msg == WM_USER ? 5000 : 1;
        });
    }
    ~Player() {
        Set(Mode::DropsAtOnce);
        window_.reset();
    }
    bool listening() const { return window_ != nullptr; }
    void Set(Mode mode) {
        const std::lock_guard lock(mutex_);
        mode_ = mode;
        released_.notify_all();
    }
    std::size_t received() {
        const std::lock_guard lock(mutex_);
        return received_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    Mode mode_ = Mode::Answers;
    std::vector<WindowMessage> received_;
    std::unique_ptr<MessageWindow> window_;
};

class SessionPlayer : public testing::Test {
protected:
    SessionPlayer() {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", config.path().c_str(), 1);
        for (const char* track : {"01 - a.mp3", "02 - b.mp3", "03 - c.mp3"})
            program.write(std::string("mp3/Артист/Альбомы/1990 - Альбом/") + track, "");
        program.write("mp3/Артист/Альбомы/1991 - Другой/01 - d.mp3", "");
    }

    // readsInFlight 0: every step is done when the call returns.
    Session& Open(std::size_t readsInFlight = 0) {
        const std::string dir = program.path() + "/";
        session =
            std::make_unique<Session>(SessionServices{clock, shell, readsInFlight},
                                      ProgramFolders{dir, dir, "mp3", {}, true}, "/nowhere", [] {});
        session->Start({230, 230});
        SessionProbe(*session).TIni.WinAmpExe = "/opt/player";
        shell.calls.clear();
        return *session;
    }
    std::string Track(const char* name) const {
        return program / "mp3/Артист/Альбомы/1990 - Альбом/" + name;
    }

    TempDir program, config;
    testing_support::FakeClock clock;
    testing_support::StartRecorder shell;
    testing_support::MessageBoxRecorder boxes;
    std::unique_ptr<Session> session;
};

const CommandInput kSecondOfThree{1, {false, false, false}, "Альбом"};

TEST_F(SessionPlayer, EachCommandSaysWhatBecameOfIt) {
    Session& s = Open();
    EXPECT_EQ(s.RunCommand(StripCommand::Pause, kSecondOfThree).player, PlayerOutcome::Gone);
    Player player;
    ASSERT_TRUE(player.listening());
    struct Step {
        const char* what;
        Player::Mode mode;
        bool positionFirst;
        PlayerOutcome outcome;
        std::size_t received; // by the player in all, after the step
    };
    const Step steps[] = {
        {"answered", Player::Mode::Answers, false, PlayerOutcome::Delivered, 1},
        {"left unanswered", Player::Mode::DropsAtOnce, false, PlayerOutcome::Hung, 2},
        {"known to hang: not sent again", Player::Mode::DropsAtOnce, false, PlayerOutcome::Hung, 2},
        {"answering again, it is not asked before the position refresh", Player::Mode::Answers,
         false, PlayerOutcome::Hung, 2},
        {"the refresh answered: commands go again", Player::Mode::Answers, true,
         PlayerOutcome::Delivered, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        player.Set(step.mode);
        if (step.positionFirst) {
            EXPECT_EQ(s.PositionTick("Артист").position->caption, "00:05");
        }
        EXPECT_EQ(s.RunCommand(StripCommand::Stop, kSecondOfThree).player, step.outcome);
        EXPECT_EQ(player.received(), step.received);
    }
}

TEST_F(SessionPlayer, FromHereMovesAtOnceAndPlaysOnceTheWaitIsOver) {
    Session& s = Open();
    Player player;
    s.AltKey(true);
    const WindowView moved = s.RunCommand(StripCommand::Next, kSecondOfThree);
    EXPECT_EQ(moved.selectQuietly, 2);
    EXPECT_EQ(moved.continueAfter, 200ms);
    EXPECT_EQ(shell.calls, std::vector<ShellCall>{});
    EXPECT_FALSE(SessionProbe(s).AddMode);
    s.FromHereDue();
    EXPECT_EQ(shell.calls, (std::vector{ShellCall{"/opt/player", {Track("03 - c.mp3")}}}));

    // Another album chosen during the wait: the row moved to is not its track.
    shell.calls.clear();
    s.AltKey(false);
    s.AltKey(true);
    s.RunCommand(StripCommand::Previous, kSecondOfThree);
    s.ChooseAlbum({1, "Другой"}, {230, 230});
    s.FromHereDue();
    EXPECT_EQ(shell.calls, std::vector<ShellCall>{});
}

// Ten strip clicks and ten position refreshes against a player that takes each message and never
// answers: each call comes back without its answer, and the session goes without waiting for
// the thread that waits on the player.
TEST_F(SessionPlayer, APlayerThatNeverAnswersHoldsNoCall) {
    Session& s = Open(kMaxReadsInFlight);
    Player player;
    player.Set(Player::Mode::NeverAnswers);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(s.RunCommand(StripCommand::Pause, kSecondOfThree).player.has_value());
        EXPECT_FALSE(s.PositionTick("Артист").position.has_value());
        EXPECT_FALSE(s.Idle());
    }
    session.reset();
    EXPECT_GE(player.received(), 1u);
}

} // namespace
} // namespace orbalon
