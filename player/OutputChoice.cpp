/*
 * Walks a fixed table of sinks in order and returns the first that opens, with a report to print.
 * Each sink that fails adds its reason to the report before the next is tried. A given name
 * narrows the walk to its own entry, so a failure there has no fallback.
 */
#include "player/OutputChoice.h"

#include "player/AlsaOutput.h"
#include "player/NullOutput.h"
#include "player/PulseOutput.h"

namespace orbalon {

namespace {

struct Candidate {
    std::string_view name;
    // "cannot use ..."
    std::string_view description;
    // "playing ..."
    std::string_view playing;
    // Null means failure, and why then supplies the reason shown in the report.
    std::unique_ptr<AudioOutput> (*open)(std::string& why);
};

std::unique_ptr<AudioOutput> OpenPulse(std::string& why) {
    return PulseOutput::Connect(why);
}
std::unique_ptr<AudioOutput> OpenAlsa(std::string& why) {
    return AlsaOutput::Open(why);
}
std::unique_ptr<AudioOutput> OpenNull(std::string&) {
    return std::make_unique<NullOutput>();
}

// In the order they are tried; the silent sink always opens.
constexpr Candidate kCandidates[] = {
    {"pulse", "the PulseAudio sound server", "through the PulseAudio sound server", OpenPulse},
    {"alsa", "the ALSA sound device", "through the ALSA sound device", OpenAlsa},
    {"null", "the silent output", "silently, keeping time by the clock", OpenNull},
};
static_assert(std::size(kCandidates) == 3 && kCandidates[2].name == "null",
              "the silent sink comes last, as the one that never fails");

} // namespace

OutputChoice ChooseOutput(std::string_view name) {
    OutputChoice choice;
    std::string failures;
    for (const auto& candidate : kCandidates) {
        if (!name.empty() && candidate.name != name)
            continue;
        std::string why;
        choice.output = candidate.open(why);
        if (choice.output) {
            // Earlier failures come first: if pulse fails and alsa opens, the report has two
            // lines.
            choice.report =
                failures + "orbalon-player: playing " + std::string(candidate.playing) + ".\n";
            return choice;
        }
        failures +=
            "orbalon-player: cannot use " + std::string(candidate.description) + ": " + why + ".\n";
    }
    // No failures here means no entry matched the name, since every sink tried without success
    // leaves a line.
    choice.report = failures.empty() ? "orbalon-player: there is no output called \"" +
                                           std::string(name) + "\".\n"
                                     : failures;
    return choice;
}

} // namespace orbalon
