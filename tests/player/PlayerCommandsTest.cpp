// The player's one line of commands, with the reading of names held up at will: what a command
// does while a load is still being read, and what the load does once it is in.

#include "player/PlayerCommands.h"

#include "FakeSinkClock.h"
#include "Mp3Fixture.h"
#include "Waiting.h"
#include "platform/WinAmpProtocol.h"
#include "player/NullOutput.h"
#include "player/PlayerEngine.h"
#include "support/TempDir.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace orbalon {
namespace {

using player_fixtures::MakeSineMp3;
using player_fixtures::StillSinkClock;
using player_fixtures::WaitFor;
using testing_support::TempDir;
using Names = std::vector<std::string>;

// Names under "held/" are not read until the gate opens, as on a share that has stopped
// answering; every other name is read at once. Each name stands for itself. Shared with the
// expander, as a worker that was let go may still be waiting at it.
class Gate {
public:
    Names Expand(const Names& names) {
        std::unique_lock lock(mutex_);
        for (const std::string& name : names)
            if (name.find("/held/") != std::string::npos)
                opened_.wait(lock, [this] { return open_; });
        return names;
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Which side a command comes from: the window's message or the bus's request for the same thing.
enum class Side { Window, Bus };

struct Step {
    Side side;
    PlayerAction action;
    // For a load: the names, relative to the test's folder.
    Names names = {};
};

struct Seen {
    Names entries;
    PlayState state;
    std::optional<std::size_t> current = 0;
};

struct Case {
    const char* what;
    // The playlist before, and whether it plays.
    Names before;
    bool playing;
    std::vector<Step> steps;
    // While the held names are still being read, and once they are in.
    Seen whileHeld;
    Seen afterwards;
};

WindowMessage WindowMessageFor(PlayerAction action, const std::string& name) {
    const auto command = [](WinAmpRequest request) {
        for (const WinAmpMessage& known : kWinAmpMessages)
            if (known.request == request)
                return WindowMessage{known.msg, known.wParam, known.lParam, 0, {}};
        return WindowMessage{};
    };
    switch (action) {
    case PlayerAction::Add:
        return {WM_COPYDATA, 0, 0, kAddFileDataKind, name + '\0'};
    case PlayerAction::Play:
        return command(WinAmpRequest::Play);
    case PlayerAction::Stop:
        return command(WinAmpRequest::Stop);
    case PlayerAction::Next:
        return command(WinAmpRequest::NextTrack);
    case PlayerAction::Previous:
        return command(WinAmpRequest::PrevTrack);
    case PlayerAction::TogglePause:
        return command(WinAmpRequest::Pause);
    case PlayerAction::ClearPlaylist:
        return command(WinAmpRequest::ClearPlayList);
    default:
        ADD_FAILURE() << "the window has no message for this";
        return {};
    }
}

constexpr auto W = Side::Window;
constexpr auto B = Side::Bus;
using enum PlayerAction;
using enum PlayState;

const Case kCases[] = {
    {"a stop behind a held add acts at once; the add joins when it is in",
     {"c.mp3"},
     true,
     {{W, Add, {"held/a.mp3"}}, {W, Stop}},
     {{"c.mp3"}, Stopped},
     {{"c.mp3", "held/a.mp3"}, Stopped}},
    {"adds join in the order they came, the quick one behind the held one",
     {"c.mp3"},
     true,
     {{W, Add, {"held/a.mp3"}}, {W, Add, {"b.mp3"}}},
     {{"c.mp3"}, Playing},
     {{"c.mp3", "held/a.mp3", "b.mp3"}, Playing}},
    {"a clear drops the held add it came after; a later add does not wait on it",
     {"c.mp3"},
     true,
     {{W, Add, {"held/a.mp3"}}, {W, ClearPlaylist}, {W, Add, {"b.mp3"}}, {W, Play}},
     {{"b.mp3"}, Playing},
     {{"b.mp3"}, Playing}},
    {"a stop keeps a held replacement from playing",
     {"c.mp3"},
     true,
     {{B, Replace, {"held/a.mp3"}}, {W, Stop}},
     {{"c.mp3"}, Stopped},
     {{"held/a.mp3"}, Stopped}},
    {"play waits for the add before it, from the other side too",
     {},
     false,
     {{W, Add, {"held/a.mp3"}}, {B, Resume}},
     {{}, Stopped, std::nullopt},
     {{"held/a.mp3"}, Playing}},
    {"a replacement does not wait on the held add it replaces",
     {"c.mp3"},
     true,
     {{W, Add, {"held/a.mp3"}}, {B, Replace, {"b.mp3"}}},
     {{"b.mp3"}, Playing},
     {{"b.mp3"}, Playing}},
    {"next and pause act at once on the playlist as it is",
     {"c.mp3", "b.mp3"},
     true,
     {{W, Add, {"held/a.mp3"}}, {B, Next}, {W, TogglePause}},
     {{"c.mp3", "b.mp3"}, Paused, 1},
     {{"c.mp3", "b.mp3", "held/a.mp3"}, Paused, 1}},
    {"the bus and the window in turn, each after the one before",
     {"c.mp3", "b.mp3"},
     false,
     {{W, Next}, {B, PlayPause}, {W, TogglePause}, {B, Resume}, {W, Previous}, {B, Pause}},
     {{"c.mp3", "b.mp3"}, Paused, 0},
     {{"c.mp3", "b.mp3"}, Paused, 0}},
};

class PlayerCommandsLine : public testing::Test {
protected:
    void SetUp() override {
        // Long enough that no entry ends while a case runs, on any clock; the still clock keeps
        // every entry at its first moment anyway.
        const std::string mp3 =
            MakeSineMp3({.seconds = 0.5, .rate = 8000, .channels = 1, .kbps = 8});
        for (const char* name : {"held/a.mp3", "b.mp3", "c.mp3"})
            dir.write(name, mp3);
    }

    Names Paths(const Names& names) const {
        Names paths;
        for (const auto& name : names)
            paths.push_back(dir / name);
        return paths;
    }

    bool Shows(PlayerEngine& engine, const Seen& seen) const {
        return engine.entries() == Paths(seen.entries) && engine.state() == seen.state &&
               engine.currentIndex() == (seen.entries.empty() ? std::nullopt : seen.current);
    }
    // A load that is not held comes in on a worker of its own, soon but not at once.
    void Expect(PlayerEngine& engine, const Seen& seen, const char* when) {
        WaitFor([&] { return Shows(engine, seen); });
        EXPECT_EQ(engine.entries(), Paths(seen.entries)) << when;
        EXPECT_EQ(engine.state(), seen.state) << when;
        EXPECT_EQ(engine.currentIndex(), seen.entries.empty() ? std::nullopt : seen.current)
            << when;
    }

    TempDir dir;
};

TEST_F(PlayerCommandsLine, CarriesOutEveryCommandInTheOrderItCame) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        StillSinkClock clock;
        PlayerEngine engine;
        engine.run(std::make_unique<NullOutput>(clock));
        const auto gate = std::make_shared<Gate>();
        bool closed = false;
        {
            PlayerCommands commands(
                engine, [&] { closed = true; },
                [gate](const Names& names, const std::string&) { return gate->Expand(names); });
            engine.append(Paths(c.before));
            if (c.playing)
                engine.play();
            for (const Step& step : c.steps) {
                const std::string name = step.names.empty() ? "" : dir / step.names.front();
                if (step.side == Side::Window)
                    commands.Answer(WindowMessageFor(step.action, name));
                else
                    commands.Post({.action = step.action, .names = Paths(step.names)});
            }
            Expect(engine, c.whileHeld, "while the held names are read");
            gate->Open();
            commands.Settle();
            Expect(engine, c.afterwards, "once they are in");
        }
        EXPECT_FALSE(closed);
    }
}

// A load whose names never come in does not keep the commands from going: they are let go with
// the worker reading them.
TEST_F(PlayerCommandsLine, GoesWhileALoadIsStillBeingRead) {
    StillSinkClock clock;
    PlayerEngine engine;
    engine.run(std::make_unique<NullOutput>(clock));
    auto gate = std::make_shared<Gate>();
    {
        PlayerCommands commands(
            engine, [] {},
            [gate](const Names& names, const std::string&) { return gate->Expand(names); });
        commands.Post({.action = PlayerAction::Add, .names = Paths({"held/a.mp3"})});
        commands.Post({.action = PlayerAction::SetVolume, .volume = 0.5});
        EXPECT_EQ(engine.status().volume, 0.5);
    }
    gate->Open();
}

TEST_F(PlayerCommandsLine, TheCloseCommandAndCommandLinesComeThroughTheSameLine) {
    StillSinkClock clock;
    PlayerEngine engine;
    engine.run(std::make_unique<NullOutput>(clock));
    int closes = 0;
    PlayerCommands commands(engine, [&] { ++closes; });
    EXPECT_TRUE(commands.TakeCommandLine(dir.path(), {"/add", "C.MP3", "b.mp3"}));
    EXPECT_TRUE(commands.TakeCommandLine(dir.path(), {"/Add", "HELD/A.MP3"}));
    EXPECT_FALSE(commands.TakeCommandLine(dir.path(), {"--output"}));
    commands.Settle();
    EXPECT_EQ(engine.entries(), Paths({"c.mp3", "b.mp3", "held/a.mp3"}));
    EXPECT_EQ(engine.state(), PlayState::Stopped);
    commands.Post({.action = PlayerAction::Close});
    commands.Answer(WindowMessageFor(PlayerAction::Stop, {}));
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace orbalon
