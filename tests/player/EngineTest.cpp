/*
 * Plays small generated MP3 files through a silent output and watches the engine's state, current
 * entry and position. Playing goes on beside the test, so most tests wait for a condition to come
 * true; where the amount heard matters, the test moves the output's clock itself. The last tests
 * reach the same engine through PlayerCommands, by window messages and by command lines handed
 * over from another start of the program.
 */
#include "FakeSinkClock.h"
#include "Mp3Fixture.h"
#include "StalledShare.h"
#include "Waiting.h"
#include "player/NullOutput.h"
#include "player/PlayerCommands.h"
#include "player/PlayerEngine.h"
#include "support/TempDir.h"

#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <limits>

namespace orbalon {
namespace {

using namespace std::chrono_literals;
using player_fixtures::MakeSineMp3;
using player_fixtures::ManualSinkClock;
using player_fixtures::Pause;
using player_fixtures::StalledShare;
using player_fixtures::WaitFor;
using testing_support::TempDir;
using Entries = std::vector<std::string>;

class PlayerEngineTest : public testing::Test {
protected:
    void SetUp() override { engine.run(std::make_unique<NullOutput>()); }

    std::string Track(const std::string& name, double seconds) {
        return dir.write(name, MakeSineMp3({.seconds = seconds}));
    }
    // Playing alone would not do, as that state can be set before any sound. A position above zero
    // shows that the entry is really heard.
    bool Plays(std::size_t index) {
        return engine.currentIndex() == index && engine.state() == PlayState::Playing &&
               engine.positionMs() > 0;
    }
    // A stopped engine has no position, which it tells as -1; 0 would be the start of an entry.
    bool Stopped() { return engine.state() == PlayState::Stopped && engine.positionMs() == -1; }

    // Declared before the engine, so that the engine ends before the folder with its files is
    // removed.
    TempDir dir;
    PlayerEngine engine;
};

TEST_F(PlayerEngineTest, PlaysThePlaylistThroughAndStopsAtItsEnd) {
    // A second each leaves the waits enough time to see both entries playing.
    engine.replaceAndPlay({Track("a.mp3", 1.0), Track("b.mp3", 1.0)});
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
    ASSERT_TRUE(WaitFor([&] { return Plays(1); }));
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
    EXPECT_EQ(engine.currentIndex(), 1u);
}

TEST_F(PlayerEngineTest, PassesOverEntriesItCannotPlay) {
    const std::string mp3 = MakeSineMp3({.seconds = 1.0});
    // Five entries that are missing, damaged or no file at all come first, so the good one has
    // index 5. The test asks only that the engine gets there; it leaves open whether the tenth of
    // a file that is left of the truncated one is heard.
    engine.replaceAndPlay({
        dir / "missing.mp3",
        dir.write("text.mp3", "This is not MPEG audio at all.\n"),
        dir.write("empty.mp3", ""),
        dir.write("truncated.mp3", mp3.substr(0, mp3.size() / 10)),
        dir.mkdir("folder.mp3"),
        Track("good.mp3", 0.5),
    });
    ASSERT_TRUE(WaitFor([&] { return Plays(5); }));
}

TEST_F(PlayerEngineTest, PlaysMonoAndOtherRates) {
    const Entries tracks{
        dir.write("mono.mp3",
                  MakeSineMp3({.seconds = 0.5, .rate = 22050, .channels = 1, .kbps = 32})),
        dir.write("48k.mp3", MakeSineMp3({.seconds = 0.5, .rate = 48000, .kbps = 192})),
    };
    engine.replaceAndPlay(tracks);
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
    ASSERT_TRUE(WaitFor([&] { return Plays(1); }));
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
}

TEST_F(PlayerEngineTest, StopsWhenNothingLeftCanBePlayed) {
    engine.replaceAndPlay({Track("good.mp3", 2.0), dir / "missing.mp3"});
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
    // The only entry left is missing, so the engine has to stop; it does not go back to the good
    // one.
    engine.next();
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
}

// The entry's file lies on a share whose server stops answering, so that closing it waits: the
// commands that follow the stop are answered all the same, while the close still waits.
TEST_F(PlayerEngineTest, AFileClosingOnAStalledShareHoldsUpNoCommand) {
    // Declared before the share, so that the folder outlasts the share that stands on it.
    const TempDir remote;
    remote.write("far.mp3", MakeSineMp3({.seconds = 6.0}));
    StalledShare share(remote.path());
    if (share.WhyNot())
        GTEST_SKIP() << *share.WhyNot();
    engine.replaceAndPlay({share / "far.mp3"});
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
    share.Stall();
    engine.stop();
    // Time for the thread to get to the close.
    Pause(100);
    // Asked on a thread of its own, since a call that hangs would otherwise hang the test with it.
    auto answer = std::async(std::launch::async, [&] { return engine.positionMs(); });
    // An EXPECT on purpose: the test has to go on to share.Answer(). Leaving here would wait for
    // the answer in the future's destructor while the share is still stalled.
    EXPECT_EQ(answer.wait_for(10s), std::future_status::ready)
        << "the position waits for the close";
    share.Answer();
    EXPECT_EQ(answer.get(), -1);
}

// On a clock the test moves, so that what is heard goes by the test's time alone.
class PlayerEngineOnAClock : public PlayerEngineTest {
protected:
    void SetUp() override { engine.run(std::make_unique<NullOutput>(clock)); }

    // Moves the clock on in small steps until at least ms are heard; the position then.
    std::int32_t HeardPast(std::int32_t ms) {
        std::int32_t position = -1;
        EXPECT_TRUE(WaitFor([&] {
            position = engine.positionMs();
            // The position is read before the step, so up to 20 ms more may be heard than is
            // returned. Small steps keep the result close to ms, which the upper limits in the
            // tests below depend on.
            clock.advance(20ms);
            return position >= ms;
        })) << "heard "
            << position << " ms, not " << ms;
        return position;
    }

    ManualSinkClock clock;
};

TEST_F(PlayerEngineOnAClock, PauseHoldsThePositionAndResumes) {
    engine.replaceAndPlay({Track("long.mp3", 3.0)});
    const std::int32_t before = HeardPast(500);
    engine.togglePause();
    EXPECT_EQ(engine.state(), PlayState::Paused);
    // A second is more than the sink still holds, so all of it is heard now.
    clock.advance(1s);
    // Nothing is written once paused: no more is heard than the sink held then, a chunk and its
    // short queue.
    const std::int32_t held = engine.positionMs();
    EXPECT_GE(held, before);
    EXPECT_LT(held, before + 100);
    // The sink is empty by now, so however long the pause lasts, the position may not move.
    clock.advance(2s);
    EXPECT_EQ(engine.positionMs(), held);
    engine.togglePause();
    // Counted from the held position: playing goes on from there and not from the start.
    HeardPast(held + 200);
}

TEST_F(PlayerEngineOnAClock, StopAndPlayRestartTheCurrentEntry) {
    engine.replaceAndPlay({Track("a.mp3", 3.0), Track("b.mp3", 3.0)});
    engine.next();
    HeardPast(1500);
    engine.stop();
    EXPECT_EQ(engine.positionMs(), -1);
    // Pausing is no way to start: on a stopped engine it changes nothing.
    engine.togglePause();
    EXPECT_EQ(engine.state(), PlayState::Stopped);
    engine.play();
    EXPECT_EQ(engine.currentIndex(), 1u);
    // Had the old position of 1500 ms been kept, the first one heard would be far above 100.
    EXPECT_LT(HeardPast(1), 100);
}

TEST_F(PlayerEngineTest, NextAndPreviousMoveWithinThePlaylist) {
    const Entries tracks{Track("a.mp3", 3.0), Track("b.mp3", 3.0), Track("c.mp3", 3.0)};
    // Adding entries starts nothing; the first one becomes the current entry.
    engine.append(tracks);
    // Stopped: the current entry moves, nothing plays.
    engine.next();
    EXPECT_EQ(engine.currentIndex(), 1u);
    EXPECT_TRUE(Stopped());
    engine.play();
    // From index 1 the first call goes to 2, and the second finds no entry after it and stays.
    // Likewise the three calls back go to 1, to 0 and no further.
    engine.next();
    engine.next();
    ASSERT_TRUE(WaitFor([&] { return Plays(2); }));
    engine.previous();
    engine.previous();
    engine.previous();
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
}

TEST_F(PlayerEngineTest, FadesOutThenStops) {
    engine.replaceAndPlay({Track("long.mp3", 4.0)});
    ASSERT_TRUE(WaitFor([&] { return Plays(0); }));
    engine.stopWithFadeout();
    // The call returns at once while the sound is still fading; the stop comes by itself later.
    EXPECT_EQ(engine.state(), PlayState::Playing);
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
}

// A gain that is no number would make every sample silence or noise, and would never compare
// equal to itself, so that every listener would be told of a change each time it looked.
TEST(PlayerEngineVolume, TakesNumbersOnlyAndTellsOnlyOfAChange) {
    // Before the engine, which tells of its end too.
    int changes = 0;
    PlayerEngine engine;
    engine.run(std::make_unique<NullOutput>(), {.failed = {}, .changed = [&] { ++changes; }});
    // Each step starts from the volume the one before it left, so their order counts. A value that
    // is no number keeps 0.25, minus infinity is brought up to 0, and 2.0 is brought down to 1,
    // which makes the 1.0 after it no change.
    const struct {
        double asked;
        double kept;
        bool changed;
    } steps[] = {
        {0.25, 0.25, true},  {std::nan(""), 0.25, false},
        {0.25, 0.25, false}, {-std::numeric_limits<double>::infinity(), 0.0, true},
        {2.0, 1.0, true},    {1.0, 1.0, false},
    };
    for (const auto& step : steps) {
        const int before = changes;
        engine.setVolume(step.asked);
        EXPECT_EQ(engine.status().volume, step.kept) << step.asked;
        // The count is read right after setVolume, so a listener has to be told before that call
        // returns.
        EXPECT_EQ(changes != before, step.changed) << step.asked;
    }
}

TEST_F(PlayerEngineTest, AnswersTheWindowMessagesByTheirNumbers) {
    const Entries tracks{Track("a.mp3", 3.0), Track("b.mp3", 3.0)};
    bool closed = false;
    PlayerCommands commands(engine, [&] { closed = true; });
    const auto send = [&](std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                          std::uint64_t dwData = 0, std::string data = {}) {
        // The answer is kept first; Settle then comes before any look at the engine, so that the
        // checks see the command carried out.
        const std::int32_t result = commands.Answer({msg, wParam, lParam, dwData, std::move(data)});
        commands.Settle();
        return result;
    };
    EXPECT_EQ(send(WM_USER, 0, 105), -1);
    // Kind 100 adds one file, its name ended by a zero byte, just as TWinAmpControl sends it.
    // Nothing plays until the play command below.
    EXPECT_EQ(send(WM_COPYDATA, 0, 0, 100, tracks[0] + '\0'), 0);
    EXPECT_EQ(send(WM_COPYDATA, 0, 0, 100, tracks[1] + '\0'), 0);
    EXPECT_EQ(engine.entries(), tracks);
    EXPECT_EQ(send(WM_COMMAND, 40045, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return send(WM_USER, 0, 105) > 0; }));
    EXPECT_EQ(send(WM_COMMAND, 40048, 0), 0);
    EXPECT_EQ(engine.currentIndex(), 1u);
    EXPECT_EQ(send(WM_COMMAND, 40044, 0), 0);
    EXPECT_EQ(engine.currentIndex(), 0u);
    // The same number pauses and resumes, depending on the state it meets.
    EXPECT_EQ(send(WM_COMMAND, 40046, 0), 0);
    EXPECT_EQ(engine.state(), PlayState::Paused);
    EXPECT_EQ(send(WM_COMMAND, 40046, 0), 0);
    EXPECT_EQ(engine.state(), PlayState::Playing);
    EXPECT_EQ(send(WM_COMMAND, 40047, 0), 0);
    EXPECT_EQ(engine.state(), PlayState::Stopped);

    // Unknown numbers and kinds change nothing.
    for (const auto& [msg, wParam, lParam] :
         {std::tuple{WM_COMMAND, 40045u + 1000, 0}, std::tuple{WM_USER, 0u, 999},
          std::tuple{0x10u, 0u, 0}})
        EXPECT_EQ(send(msg, wParam, lParam), 0);
    // A file name sent under another kind, and kind 100 without any data, are answered with 0 and
    // add nothing to the list.
    EXPECT_EQ(send(WM_COPYDATA, 0, 0, 7, tracks[0] + '\0'), 0);
    EXPECT_EQ(send(WM_COPYDATA, 0, 0, 100, ""), 0);
    EXPECT_EQ(engine.entries(), tracks);
    EXPECT_EQ(engine.state(), PlayState::Stopped);
    EXPECT_FALSE(closed);

    EXPECT_EQ(send(WM_USER, 0, 101), 0);
    EXPECT_TRUE(engine.entries().empty());
    // The engine is not closed by the message itself: the command calls the function given to
    // PlayerCommands.
    EXPECT_EQ(send(WM_COMMAND, 40001, 0), 0);
    EXPECT_TRUE(closed);
}

TEST_F(PlayerEngineTest, TakesHandedOverCommandLines) {
    const std::string track = Track("Sub/Track.mp3", 3.0);
    PlayerCommands commands(engine, [] {});
    const auto handOver = [&](const Entries& args) {
        const std::int32_t result = commands.Answer(
            {WM_COPYDATA, 0, 0, kCommandLineDataKind, EncodeCommandLine({dir.path(), args})});
        commands.Settle();
        return result;
    };
    // The name is found although its letter case differs, and the entry gets the spelling on disk.
    // The answer 1 says that the line was taken; a malformed one gets 0.
    EXPECT_EQ(handOver({"/Add", "sub/track.mp3"}), 1);
    EXPECT_EQ(engine.entries(), Entries{track});
    EXPECT_TRUE(Stopped());
    // A line without arguments is taken as well, and leaves the list as it is.
    EXPECT_EQ(handOver({}), 1);
    // Without /Add the file replaces the list and plays, so there is still one entry and not two.
    EXPECT_EQ(handOver({"SUB/TRACK.MP3"}), 1);
    EXPECT_EQ(engine.entries(), Entries{track});
    EXPECT_EQ(engine.state(), PlayState::Playing);
    // Malformed: no working folder, or no final zero byte.
    for (const std::string& data : {std::string(), std::string("\0", 1), std::string("/tmp")})
        EXPECT_EQ(commands.Answer({WM_COPYDATA, 0, 0, kCommandLineDataKind, data}), 0);
    EXPECT_EQ(engine.entries(), Entries{track});
}

} // namespace
} // namespace orbalon
