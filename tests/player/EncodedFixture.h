#pragma once

// FLAC, Ogg Vorbis and Opus files for the player's tests, made from the same sine wave as the
// MP3 fixtures by the Debian encoders (flac, oggenc, opusenc).

#include "Mp3Fixture.h"

#include <string>

namespace player_fixtures {

enum class Encoding { Flac, Vorbis, Opus };

struct EncodedFile {
    // Empty when it could not be made; skipped then says why, for GTEST_SKIP.
    std::string path;
    std::string skipped;
};

// Encodes the sine wave into folder/name with the encoder of the format.
EncodedFile EncodeSine(Encoding encoding, const SineMp3& sine, const std::string& folder,
                       const std::string& name);

// The bytes of a RIFF WAVE file of 16-bit samples.
std::string MakeWave(const std::vector<short>& samples, int rate, int channels);

} // namespace player_fixtures
