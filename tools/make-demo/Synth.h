#pragma once

// Short generated tunes: a melody on a pentatonic scale over a bass line, played by a simple
// additive synthesiser, so that every demo track sounds and no two sound alike.

#include <cstdint>
#include <vector>

namespace orbalon::demo {

inline constexpr int kSampleRate = 44'100;

struct Tune {
    std::uint32_t seed = 1; // picks the notes
    int rootNote = 57;      // MIDI note number of the key (57 = A3)
    int beatsPerMinute = 120;
    double seconds = 5.0;
    bool stereo = false; // melody and bass panned apart
    int timbre = 0;      // which set of overtones the melody is played with
};

// 16-bit samples at kSampleRate; right is empty for a mono tune.
struct PcmAudio {
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;

    bool stereo() const { return !right.empty(); }
    std::size_t frames() const { return left.size(); }
};

PcmAudio RenderTune(const Tune& tune);

} // namespace orbalon::demo
