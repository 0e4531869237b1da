#pragma once

// Which sound output the player uses: the first that opens of the sound server, ALSA and the
// silent sink, or the one named.

#include "player/AudioOutput.h"

#include <memory>
#include <string>
#include <string_view>

namespace orbalon {

struct OutputChoice {
    // Nothing when the output asked for by name cannot be opened.
    std::unique_ptr<AudioOutput> output;
    // What was chosen and why the others were not, in plain words, for stderr.
    std::string report;
};

// name: "pulse", "alsa" or "null" forces that output; empty takes the first that opens.
OutputChoice ChooseOutput(std::string_view name);

} // namespace orbalon
