// What the engine hands its output: every decoded sample of consecutive tracks through one
// stream, the volume applied, and a failing output taken at its word.

#include "EncodedFixture.h"
#include "Mp3Fixture.h"
#include "RecordingOutput.h"
#include "Waiting.h"
#include "player/NullOutput.h"
#include "player/PlayerEngine.h"
#include "player/TrackDecoder.h"
#include "support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

using player_fixtures::EncodedFile;
using player_fixtures::EncodeSine;
using player_fixtures::Encoding;
using player_fixtures::Failing;
using player_fixtures::MakeSineMp3;
using player_fixtures::OutputRecord;
using player_fixtures::RecordingOutput;
using player_fixtures::SineMp3;
using player_fixtures::WaitFor;
using testing_support::TempDir;

// The sound to expect from a file, taken straight from the decoder without the engine. The file
// must be one that can be opened, since the decoder is used at once.
std::vector<char> DecodeWhole(const std::string& path) {
    const auto decoder = OpenTrackDecoder(path).decoder;
    std::vector<char> sound;
    std::vector<char> chunk(1 << 16);
    // A read of 0 bytes is the end. Only the first filled bytes belong to this read; the rest of
    // the chunk may still hold older sound.
    while (const std::size_t filled = decoder->read(chunk))
        sound.insert(sound.end(), chunk.begin(), chunk.begin() + static_cast<long>(filled));
    return sound;
}

class EngineOutputTest : public testing::Test {
protected:
    // A fresh record, and an engine playing into it that keeps what it says.
    std::unique_ptr<PlayerEngine> startEngine(Failing failing = {}) {
        // The tests start an engine for each case and let the one before end first, so nobody else
        // uses the record or the messages while they are replaced.
        record = std::make_shared<OutputRecord>();
        messages.clear();
        auto engine = std::make_unique<PlayerEngine>();
        EngineEvents events;
        events.failed = [this](const std::string& message) {
            // The messages share the record's mutex, so that a test sees both in one state under a
            // single lock.
            std::lock_guard lock(record->mutex);
            messages.push_back(message);
        };
        // The output itself goes to the engine; the shared record stays readable for the test.
        engine->run(std::make_unique<RecordingOutput>(record, failing), std::move(events));
        return engine;
    }
    std::string track(const std::string& name, SineMp3 sine) {
        return dir.write(name, MakeSineMp3(sine));
    }

    TempDir dir;
    std::shared_ptr<OutputRecord> record;
    // Under record's lock.
    std::vector<std::string> messages;
};

TEST_F(EngineOutputTest, ConsecutiveTracksGiveEverySampleThroughOneStreamUnlessTheFormatChanges) {
    struct Case {
        SineMp3 second;
        std::size_t streams;
    };
    // A different bit rate alone keeps the stream open. A different sample rate or number of
    // channels changes the format and takes a second stream.
    for (const auto& [second, streams] :
         {Case{{.seconds = 0.7, .kbps = 192}, 1}, Case{{.seconds = 0.7, .rate = 48000}, 2},
          Case{{.seconds = 0.7, .channels = 1, .kbps = 64}, 2}}) {
        SCOPED_TRACE(testing::Message() << second.rate << " Hz, " << second.channels << " ch");
        const auto engine = startEngine();
        const std::string a = track("a.mp3", {.seconds = 0.5});
        const std::string b = track("b.mp3", second);
        std::vector<char> expected = DecodeWhole(a);
        const std::vector<char> tail = DecodeWhole(b);
        expected.insert(expected.end(), tail.begin(), tail.end());

        engine->replaceAndPlay({a, b});
        // This works only because replaceAndPlay has left Stopped when it returns; otherwise the
        // wait would be over before anything was played. The lock is taken afterwards, as holding
        // it here would block a failure message.
        ASSERT_TRUE(WaitFor([&] { return engine->state() == PlayState::Stopped; }));
        std::lock_guard lock(record->mutex);
        EXPECT_EQ(record->starts.size(), streams);
        // Drained only where the stream ends: before a new format, and at the end.
        EXPECT_EQ(record->drains, static_cast<int>(streams));
        // Sizes first, so that lost or doubled sound is reported as a number of bytes and not just
        // as a difference.
        ASSERT_EQ(record->sound.size(), expected.size());
        EXPECT_TRUE(record->sound == expected);
    }
}

TEST_F(EngineOutputTest, FlacMp3AndOpusOfOneFormatPlayThroughOneStreamWithEverySample) {
    // Opus is decoded at 48000 Hz, so the other two are made at that rate to share its format.
    const SineMp3 sine{.seconds = 0.6, .rate = 48000};
    std::vector<std::string> album;
    for (const auto& [encoding, name] :
         {std::pair{Encoding::Flac, "1.flac"}, std::pair{Encoding::Opus, "3.opus"}}) {
        const EncodedFile file = EncodeSine(encoding, sine, dir.path(), name);
        // A missing encoder skips the test, since it says nothing about the engine.
        if (file.path.empty())
            GTEST_SKIP() << file.skipped;
        album.push_back(file.path);
    }
    // Put between the other two, so that the order is 1, 2, 3 and the kind of file changes at both
    // joins.
    album.insert(album.begin() + 1, track("2.mp3", sine));
    std::vector<char> expected;
    for (const auto& entry : album) {
        const std::vector<char> sound = DecodeWhole(entry);
        expected.insert(expected.end(), sound.begin(), sound.end());
    }

    const auto engine = startEngine();
    engine->replaceAndPlay(album);
    ASSERT_TRUE(WaitFor([&] { return engine->state() == PlayState::Stopped; }));
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->starts, std::vector<AudioFormat>{(AudioFormat{48000, 2})});
    EXPECT_EQ(record->drains, 1);
    ASSERT_EQ(record->sound.size(), expected.size());
    EXPECT_TRUE(record->sound == expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EngineOutputTest, AnEntryItCannotPlayIsNamedWithTheReasonAndPassedOver) {
    // Plain text under the name of a FLAC file: the contents have to give it away, not the name.
    const std::string text = dir.write("notes.flac", std::string(3000, 'x'));
    const std::string last = track("b.mp3", {.seconds = 0.3});
    const auto engine = startEngine();
    engine->replaceAndPlay({text, last});
    ASSERT_TRUE(WaitFor([&] { return engine->state() == PlayState::Stopped; }));
    // After the end, the last entry played stays the current one.
    EXPECT_EQ(engine->currentIndex(), 1u);
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->sound, DecodeWhole(last));
    EXPECT_EQ(messages, std::vector<std::string>{"cannot play \"" + text +
                                                 "\": not a sound file of a known format (MP3, "
                                                 "FLAC, Ogg Vorbis or Opus); passed over."});
}

TEST_F(EngineOutputTest, VolumeScalesEverySample) {
    const auto engine = startEngine();
    const std::string a = track("a.mp3", {.seconds = 0.3});
    const std::vector<char> decoded = DecodeWhole(a);
    // Set before playing starts, so that the first sample is scaled like the rest.
    engine->setVolume(0.5);
    engine->replaceAndPlay({a});
    ASSERT_TRUE(WaitFor([&] { return engine->state() == PlayState::Stopped; }));
    std::lock_guard lock(record->mutex);
    ASSERT_EQ(record->sound.size(), decoded.size());
    // The sound is kept as bytes, two to a sample. They are copied out, because a byte buffer may
    // not be read directly as 16-bit numbers.
    for (std::size_t at = 0; at < decoded.size(); at += sizeof(std::int16_t)) {
        std::int16_t heard, original;
        std::memcpy(&heard, &record->sound[at], sizeof heard);
        std::memcpy(&original, &decoded[at], sizeof original);
        // The cast cuts towards zero: -3 becomes -1.5 and then -1. An engine that rounded would
        // fail here.
        ASSERT_EQ(heard, static_cast<std::int16_t>(original * 0.5)) << "at byte " << at;
    }
}

TEST_F(EngineOutputTest, AFailingOutputIsReportedAndNoEntryIsPassedOverUnheard) {
    struct Case {
        const char* what;
        Failing failing;
    };
    // The first number is the write that fails, the second value says whether the device is gone.
    // A broken device stops the engine; a device that is gone lets it play on without sound.
    for (const auto& [what, failing] :
         {Case{"first write, device broken", {1, false}},
          Case{"midway, device broken", {20, false}}, Case{"first write, device gone", {1, true}},
          Case{"midway, device gone", {20, true}}}) {
        SCOPED_TRACE(what);
        const auto engine = startEngine(failing);
        // Two seconds each, so that the first entry is still the current one when the failure
        // comes and when the checks are made.
        const std::vector<std::string> album{track("1.mp3", {.seconds = 2.0}),
                                             track("2.mp3", {.seconds = 2.0}),
                                             track("3.mp3", {.seconds = 2.0})};
        engine->replaceAndPlay(album);

        if (failing.gone) {
            // On through the silent sink, in real time, from where the sound was lost. The
            // position runs ahead of the writes before the failure, so wait for the failure first.
            ASSERT_TRUE(WaitFor([&] {
                std::lock_guard lock(record->mutex);
                return !messages.empty();
            }));
            // Any later position will do: it shows that time still runs although the output takes
            // no more sound.
            const auto lost = engine->positionMs();
            ASSERT_TRUE(WaitFor([&] { return engine->positionMs() > lost; }));
            EXPECT_EQ(engine->state(), PlayState::Playing);
        } else {
            ASSERT_TRUE(WaitFor([&] { return engine->state() == PlayState::Stopped; }));
            EXPECT_EQ(engine->positionMs(), -1);
        }
        // In both outcomes the engine stays at the entry whose sound was lost; it does not run
        // through the album unheard.
        EXPECT_EQ(engine->currentIndex(), 0u);
        std::lock_guard lock(record->mutex);
        // The failing write is counted too, so 1 or 20. After it the broken output gets no further
        // write and no new start.
        EXPECT_EQ(record->writes, failing.atWrite);
        EXPECT_EQ(record->writesAfterFailure, 0);
        EXPECT_EQ(record->starts.size(), 1u);
        ASSERT_EQ(messages.size(), 1u);
        // The reason comes from the output; the engine adds what it does about it.
        EXPECT_EQ(messages[0], std::string("the test device broke; ") +
                                   (failing.gone ? "playing on silently, keeping time by the clock."
                                                 : "stopped."));
    }
}

TEST_F(EngineOutputTest, SeekJumpsWithinTheEntryAndPastItsEndOnToTheNext) {
    PlayerEngine engine;
    engine.run(std::make_unique<NullOutput>());
    engine.seek(1'000'000);
    EXPECT_EQ(engine.status().jumps, 0u) << "stopped, there is nothing to jump in";
    engine.replaceAndPlay({track("a.mp3", {.seconds = 3.0}), track("b.mp3", {.seconds = 3.0})});
    // The jump counts from the current position, so playing has to be under way first.
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > 0; }));
    engine.seek(2'000'000);
    // The new position is there as soon as seek returns. The wait below shows that playing then
    // goes on from it.
    EXPECT_GE(engine.positionMs(), 2000);
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > 2000; }));
    EXPECT_EQ(engine.currentIndex(), 0u);
    // From about 2 s, 60 s more lie far past the end of a 3 s entry, so the next one begins.
    engine.seek(60'000'000);
    ASSERT_TRUE(WaitFor([&] { return engine.currentIndex() == 1u; }));
    EXPECT_EQ(engine.state(), PlayState::Playing);
    // The jump into the next entry counts like the one within the entry; the one asked for while
    // stopped does not.
    EXPECT_EQ(engine.status().jumps, 2u);
}

TEST_F(EngineOutputTest, AJumpFarPastTheEndPlaysTheNextEntryHoweverFar) {
    const std::vector<std::string> album{track("a.mp3", {.seconds = 3.0}),
                                         track("b.mp3", {.seconds = 3.0})};
    struct Case {
        const char* what;
        std::int64_t microseconds;
    };
    // The distances grow up to the largest number there is. Added to a position already above
    // zero, that one no longer fits into 64 bits, and a sum that wrapped round would look like a
    // jump back.
    for (const auto& [what, microseconds] :
         {Case{"40 s", 40'000'000}, Case{"10^16 us", 10'000'000'000'000'000},
          Case{"2^62 us", std::int64_t{1} << 62}, Case{"the largest", INT64_MAX}}) {
        SCOPED_TRACE(what);
        PlayerEngine engine;
        engine.run(std::make_unique<NullOutput>());
        engine.replaceAndPlay(album);
        ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > 0; }));
        engine.seek(microseconds);
        ASSERT_TRUE(WaitFor([&] { return engine.currentIndex() == 1u; }));
        EXPECT_EQ(engine.state(), PlayState::Playing);
        // The position is that of the new entry: what was left of the jump is not carried over
        // into it.
        EXPECT_LT(engine.positionMs(), 3000);
    }
}

TEST_F(EngineOutputTest, AJumpBackBeforeTheStartPlaysFromTheStart) {
    PlayerEngine engine;
    engine.run(std::make_unique<NullOutput>());
    engine.replaceAndPlay({track("a.mp3", {.seconds = 3.0})});
    ASSERT_TRUE(WaitFor([&] { return engine.positionMs() > 0; }));
    // The smallest number has no positive counterpart in 64 bits, so the engine cannot simply turn
    // its sign round. The position ends at exactly 0, not below.
    engine.seek(INT64_MIN);
    EXPECT_EQ(engine.positionMs(), 0);
    EXPECT_EQ(engine.currentIndex(), 0u);
}

} // namespace
} // namespace orbalon
