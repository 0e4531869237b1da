// The engine through a real sound server of the test's own: a server that hangs or dies is
// taken over by the silent sink from where the sound was lost, and no command waits on it; pause
// holds the position at every moment.

#include "player/PulseOutput.h"

#include "Mp3Fixture.h"
#include "PrivatePulse.h"
#include "Waiting.h"
#include "player/PlayerEngine.h"
#include "support/TempDir.h"

#include <future>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

using player_fixtures::MakeSineMp3;
using player_fixtures::Pause;
using player_fixtures::PrivatePulse;
using player_fixtures::SineMp3;
using player_fixtures::WaitFor;
using testing_support::TempDir;

class PulseOutputTest : public testing::Test {
protected:
    void SetUp() override {
        if (!pulse.skipped().empty())
            GTEST_SKIP() << pulse.skipped();
    }
    // An engine playing through the server, keeping what it says.
    void startEngine() {
        std::string why;
        auto output = PulseOutput::Connect(why);
        ASSERT_TRUE(output) << why;
        EngineEvents events;
        events.failed = [this](const std::string& message) {
            std::lock_guard lock(mutex);
            messages.push_back(message);
        };
        engine.run(std::move(output), std::move(events));
    }
    std::vector<std::string> said() {
        std::lock_guard lock(mutex);
        return messages;
    }
    std::string track(const std::string& name, SineMp3 sine) {
        return dir.write(name, MakeSineMp3(sine));
    }
    // The position, asked for on a thread of its own: nothing when no answer comes, as when a
    // command waits on a hung server.
    std::optional<std::int32_t> positionAnswered() {
        auto answer = std::async(std::launch::async, [this] { return engine.positionMs(); });
        if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            hung_ = std::move(answer);
            return std::nullopt;
        }
        return answer.get();
    }

    PrivatePulse pulse;
    TempDir dir;
    std::mutex mutex;
    std::vector<std::string> messages;
    PlayerEngine engine;
    // A question left waiting; kept so that the test's end does not wait for it too.
    std::future<std::int32_t> hung_;
};

TEST_F(PulseOutputTest, AHungServerIsTakenOverByTheSilentSinkAndNoCommandWaitsOnIt) {
    startEngine();
    engine.replaceAndPlay({track("a.mp3", {.seconds = 8.0})});
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > 300; }));
    pulse.hold();
    engine.seek(1'000'000);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(positionAnswered()) << "position query " << i;
    ASSERT_TRUE(WaitFor([&] { return !said().empty(); }));
    EXPECT_EQ(said(), std::vector<std::string>{"the sound server did not answer within a second; "
                                               "playing on silently, keeping time by the clock."});
    const auto lost = engine.positionMs();
    EXPECT_GE(lost, 1000);
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > lost; }));
    EXPECT_EQ(engine.state(), PlayState::Playing);
    pulse.release();
}

TEST_F(PulseOutputTest, AKilledServerIsTakenOverFromWhereTheSoundWasLost) {
    startEngine();
    engine.replaceAndPlay({track("a.mp3", {.seconds = 8.0})});
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() >= 1500; }));
    const auto beforeKill = engine.positionMs();
    pulse.kill();
    ASSERT_TRUE(WaitFor([&] { return !said().empty(); }));
    const auto afterKill = engine.positionMs();
    EXPECT_GE(afterKill, beforeKill);
    EXPECT_LT(afterKill, beforeKill + 1000) << "what was queued but never heard is not counted";
    EXPECT_EQ(engine.currentIndex(), 0u);
    EXPECT_EQ(engine.state(), PlayState::Playing);
}

TEST_F(PulseOutputTest, PauseHoldsThePositionAtOnceAtEveryMomentAndResumeGoesOnFromIt) {
    startEngine();
    // The second entry follows the first in the same stream; the third needs a stream of its own.
    engine.replaceAndPlay({track("a.mp3", {.seconds = 1.0}), track("b.mp3", {.seconds = 4.0}),
                           track("c.mp3", {.seconds = 4.0, .rate = 48000})});
    for (const std::size_t entry : {1u, 2u}) {
        ASSERT_TRUE(WaitFor([&] { return engine.currentIndex() == entry; }));
        for (const int msIn : {0, 150, 900, 1600}) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", " << msIn << " ms in");
            Pause(msIn > 0 ? 150 : 0);
            engine.togglePause();
            const auto held = engine.positionMs();
            // Longer than a hung server is given, once: a paused stream is not a hung one.
            Pause(msIn == 1600 ? 1500 : 300);
            EXPECT_EQ(engine.positionMs(), held);
            engine.togglePause();
            ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > held; }));
            EXPECT_LT(engine.positionMs(), held + 1000);
        }
    }
    EXPECT_TRUE(said().empty());
}

} // namespace
} // namespace orbalon
