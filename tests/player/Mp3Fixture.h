#pragma once

// Real MP3 files for the player's tests and benchmarks, encoded with LAME from a sine wave.

#include <optional>
#include <string>
#include <vector>

namespace player_fixtures {

struct SineMp3 {
    double seconds = 2.0;
    int rate = 44100;
    int channels = 2;
    int kbps = 128;
    // 0 (best) to 9 for a variable rate; kbps is then unused.
    std::optional<int> vbrQuality = std::nullopt;
    // The first frame a Xing header ("Info" at a constant rate) counting the stream's frames.
    bool xingHeader = false;
};

// The sine wave described, as interleaved 16-bit samples: what every encoded fixture holds.
std::vector<short> SineSamples(const SineMp3& sine);

// The bytes of an MP3 stream holding the sine wave described.
std::string MakeSineMp3(const SineMp3& sine);

} // namespace player_fixtures
