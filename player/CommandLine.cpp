/*
 * One pass over the arguments takes the options out wherever they stand and keeps the rest in
 * order; the output name and the add switch are looked at only after it. An error returns before
 * the files are filled in.
 */
#include "player/CommandLine.h"

#include "util/ExtSys.h"

namespace orbalon {

namespace {

constexpr std::string_view kOutputOption = "--output";
constexpr std::string_view kAddSwitch = "/ADD";
constexpr std::string_view kOutputNames[] = {"null", "pulse", "alsa"};

bool IsKnownOutput(std::string_view name) {
    for (auto known : kOutputNames)
        if (name == known)
            return true;
    return false;
}

} // namespace

PlayerCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   std::string_view defaultOutput) {
    PlayerCommandLine result;
    result.output = defaultOutput;
    // An empty default means no choice and passes unchecked, while "--output=" counts as a named
    // output and is refused as unknown.
    bool outputNamed = !defaultOutput.empty();
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kOutputOption) {
            if (i + 1 == args.size()) {
                result.error = "--output needs a name: null, pulse or alsa";
                return result;
            }
            // The next argument is consumed as the name whatever it looks like, even "--help".
            result.output = args[++i];
            outputNamed = true;
        } else if (arg == "--help" || arg == "-h") {
            result.help = true;
        } else if (arg == "--version") {
            result.version = true;
        } else if (arg.starts_with(std::string(kOutputOption) + "=")) {
            result.output = arg.substr(kOutputOption.size() + 1);
            outputNamed = true;
        } else {
            rest.push_back(arg);
        }
    }
    // Checked after the loop, so the last name given counts, and a default that is not empty must
    // be a known one too.
    if (outputNamed && !IsKnownOutput(result.output)) {
        result.error = "unknown output \"" + result.output + "\": use null, pulse or alsa";
        return result;
    }
    // Only the first remaining argument is tested: in "a.mp3 /add", the "/add" stays a file name.
    if (!rest.empty() && UpperCaseRus(rest.front()) == kAddSwitch) {
        result.add = true;
        rest.erase(rest.begin());
    }
    result.files = std::move(rest);
    return result;
}

} // namespace orbalon
