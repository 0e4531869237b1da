#include "player/NullOutput.h"

#include "Waiting.h"

#include <gtest/gtest.h>
#include <vector>

namespace orbalon {
namespace {

using player_fixtures::Pause;

constexpr AudioFormat kFormat{8000, 2};

// ms of silence in the sink's format.
std::vector<char> Sound(int ms) {
    return std::vector<char>(kFormat.rate * ms / 1000 * kFormat.bytesPerFrame());
}

TEST(PlayerNullOutput, HearsWhatWasWrittenInRealTimeAndNoMore) {
    NullOutput sink;
    EXPECT_EQ(sink.heardMicroseconds(), 0);
    ASSERT_TRUE(sink.start(kFormat));
    sink.write(Sound(200));
    const auto heard = sink.heardMicroseconds();
    EXPECT_GT(heard, 0);
    EXPECT_LE(heard, 200'000);
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 200'000);
    // An empty queue is silence: the time stands until more comes.
    Pause(30);
    EXPECT_EQ(sink.heardMicroseconds(), 200'000);
    sink.write(Sound(50));
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 250'000);
    sink.stop();
    EXPECT_EQ(sink.heardMicroseconds(), 0);
}

TEST(PlayerNullOutput, PauseHoldsTheTimeAndKeepsTheQueue) {
    NullOutput sink;
    ASSERT_TRUE(sink.start(kFormat));
    sink.write(Sound(100));
    sink.setPaused(true);
    const auto held = sink.heardMicroseconds();
    Pause(30);
    EXPECT_EQ(sink.heardMicroseconds(), held);
    EXPECT_LE(held, 100'000);
    sink.setPaused(false);
    sink.drain();
    EXPECT_EQ(sink.heardMicroseconds(), 100'000);
}

} // namespace
} // namespace orbalon
