// The command lines the player takes: its own, and those a second process hands over through
// the window socket, where any process of the user writes the record. A record that decodes must
// encode back to itself, and a command line that parses must name a known output or none, and
// hand on every argument that is no option.
#include "platform/WindowProtocol.h"
#include "player/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kMaxInput = 1 << 14;

bool IsOption(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "--version" || arg == "--output" ||
           arg.starts_with("--output=");
}

void CheckParsed(const std::vector<std::string>& args) {
    const orbalon::PlayerCommandLine parsed = orbalon::ParseCommandLine(args);
    if (!parsed.error.empty())
        return;
    if (!parsed.output.empty() && parsed.output != "null" && parsed.output != "pulse" &&
        parsed.output != "alsa")
        std::abort();
    std::size_t plain = 0;
    for (const std::string& arg : args)
        plain += IsOption(arg) ? 0 : 1;
    // "/Add" is taken off the front; "--output NAME" takes its name along.
    if (parsed.files.size() + (parsed.add ? 1 : 0) > plain)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto handed = orbalon::DecodeCommandLine(bytes)) {
        const auto again = orbalon::DecodeCommandLine(orbalon::EncodeCommandLine(*handed));
        if (again != handed)
            std::abort();
        CheckParsed(handed->arguments);
    }
    // The same bytes as the arguments of the player's own command line, split at zero bytes.
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == '\0') {
            args.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    CheckParsed(args);
    return 0;
}
