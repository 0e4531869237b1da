#pragma once

// MPEG-1 Layer III encoding of the generated tunes with LAME.

#include "tools/make-demo/Synth.h"

#include <string>

namespace orbalon::demo {

// The audio as constant-bit-rate MP3 frames at kSampleRate, with no tag and no LAME info frame
// (the tags are written separately). Throws std::runtime_error when LAME refuses the settings.
std::string EncodeMp3(const PcmAudio& audio, int kilobitsPerSecond);

} // namespace orbalon::demo
