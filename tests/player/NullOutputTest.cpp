#include "player/NullOutput.h"

#include "FakeSinkClock.h"

#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace orbalon {
namespace {

using namespace std::chrono_literals;
using player_fixtures::FakeSinkClock;
using player_fixtures::StillSinkClock;

constexpr AudioFormat kFormat{8000, 2};

// ms of silence in the sink's format.
std::vector<char> Sound(int ms) {
    return std::vector<char>(kFormat.rate * ms / 1000 * kFormat.bytesPerFrame());
}

// A write returns once no more than the sink's 40 ms queue is left to hear.
TEST(PlayerNullOutput, HearsWhatWasWrittenAsTheClockGoesAndNoMore) {
    FakeSinkClock clock;
    NullOutput sink(clock);
    EXPECT_EQ(sink.heardMicroseconds(), 0);
    ASSERT_TRUE(sink.start(kFormat));
    sink.write(Sound(200));
    EXPECT_EQ(sink.heardMicroseconds(), 160'000);
    clock.advance(15ms);
    EXPECT_EQ(sink.heardMicroseconds(), 175'000);
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 200'000);
    // An empty queue is silence: the time stands until more comes.
    clock.advance(30ms);
    EXPECT_EQ(sink.heardMicroseconds(), 200'000);
    sink.write(Sound(50));
    EXPECT_EQ(sink.heardMicroseconds(), 210'000);
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 250'000);
    sink.stop();
    EXPECT_EQ(sink.heardMicroseconds(), 0);
}

TEST(PlayerNullOutput, PauseHoldsTheTimeAndKeepsTheQueue) {
    FakeSinkClock clock;
    NullOutput sink(clock);
    ASSERT_TRUE(sink.start(kFormat));
    sink.write(Sound(100));
    sink.setPaused(true);
    const auto held = sink.heardMicroseconds();
    EXPECT_EQ(held, 60'000);
    clock.advance(30ms);
    EXPECT_EQ(sink.heardMicroseconds(), held);
    sink.setPaused(false);
    clock.advance(10ms);
    EXPECT_EQ(sink.heardMicroseconds(), 70'000);
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 100'000);
}

// Rates whose frames do not fall on whole microseconds still end exactly where they were written.
TEST(PlayerNullOutput, DrainsToTheLastFrameAtAnyRate) {
    for (const long rate : {44100L, 22050L, 48000L, 11025L}) {
        FakeSinkClock clock;
        NullOutput sink(clock);
        const AudioFormat format{rate, 1};
        ASSERT_TRUE(sink.start(format));
        sink.write(std::vector<char>(static_cast<std::size_t>(rate / 3) * format.bytesPerFrame()));
        sink.drain();
        EXPECT_EQ(sink.heardMicroseconds(), rate / 3 * 1'000'000 / rate) << rate;
    }
}

// A command that comes between the engine's letting go of its lock and the sink's wait must still
// end that wait: on a clock that never moves, nothing else would.
TEST(PlayerNullOutput, AnInterruptJustBeforeAWaitEndsIt) {
    StillSinkClock clock;
    NullOutput sink(clock);
    ASSERT_TRUE(sink.start(kFormat));
    const std::vector<char> sound = Sound(200);
    for (const bool drain : {false, true}) {
        SCOPED_TRACE(drain ? "drain" : "write");
        sink.interrupt();
        auto wait = std::async(std::launch::async, [&] {
            return drain ? sink.drain() : sink.write(sound) == sound.size();
        });
        const bool ended = wait.wait_for(10s) == std::future_status::ready;
        if (!ended) {
            // Let the wait go, so that the test can end.
            sink.interrupt();
            FAIL() << "the interrupt was lost";
        }
        EXPECT_TRUE(wait.get());
    }
}

} // namespace
} // namespace orbalon
