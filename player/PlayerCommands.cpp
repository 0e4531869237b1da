#include "player/PlayerCommands.h"

#include "player/CommandLine.h"
#include "player/M3uPlaylist.h"

#include <optional>

namespace orbalon {

namespace {

enum class Button { Previous, Play, Pause, Stop, Next, StopWithFadeout, Close };

struct ButtonNumber {
    std::uint64_t wParam;
    Button button;
};

// The player's published WM_COMMAND numbers: its buttons, as Winamp numbers them.
constexpr ButtonNumber kButtons[] = {
    {40044, Button::Previous}, {40045, Button::Play}, {40046, Button::Pause},
    {40047, Button::Stop},     {40048, Button::Next}, {40147, Button::StopWithFadeout},
    {40001, Button::Close},
};

constexpr bool ButtonNumbersAreUnique() {
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        for (std::size_t j = i + 1; j < std::size(kButtons); ++j)
            if (kButtons[i].wParam == kButtons[j].wParam)
                return false;
    return true;
}
static_assert(ButtonNumbersAreUnique(), "each button has a number of its own");

// WM_USER queries, by their lParam.
constexpr std::int64_t kQueryPosition = 105;
constexpr std::int64_t kClearPlaylist = 101;

// WM_COPYDATA kinds, by dwData.
constexpr std::uint64_t kAddFile = 100;
static_assert(kCommandLineDataKind != kAddFile);

std::optional<Button> ButtonOf(std::uint64_t wParam) {
    for (const auto& [number, button] : kButtons)
        if (number == wParam)
            return button;
    return std::nullopt;
}

void Press(Button button, PlayerEngine& engine, const std::function<void()>& close) {
    switch (button) {
    case Button::Previous:
        return engine.previous();
    case Button::Play:
        return engine.play();
    case Button::Pause:
        return engine.togglePause();
    case Button::Stop:
        return engine.stop();
    case Button::Next:
        return engine.next();
    case Button::StopWithFadeout:
        return engine.stopWithFadeout();
    case Button::Close:
        return close();
    }
}

std::int32_t PressButton(std::uint64_t wParam, PlayerEngine& engine,
                         const std::function<void()>& close) {
    if (const auto button = ButtonOf(wParam))
        Press(*button, engine, close);
    return 0;
}

std::int32_t AnswerUserMessage(std::int64_t lParam, PlayerEngine& engine) {
    if (lParam == kQueryPosition)
        return engine.positionMs();
    if (lParam == kClearPlaylist)
        engine.clearPlaylist();
    return 0;
}

std::vector<std::string> ExpandAll(const std::vector<std::string>& names, std::string_view folder) {
    std::vector<std::string> entries;
    for (const auto& name : names) {
        auto expanded = ExpandPlaylistName(AbsolutePath(name, folder));
        entries.insert(entries.end(), expanded.begin(), expanded.end());
    }
    return entries;
}

std::int32_t AnswerCopyData(const WindowMessage& message, PlayerEngine& engine) {
    if (message.dwData == kAddFile) {
        // The name ends at its zero byte; one without any is taken whole.
        const std::string_view name(message.data.c_str());
        if (!name.empty())
            engine.append(ExpandAll({std::string(name)}, {}));
        return 0;
    }
    if (message.dwData == kCommandLineDataKind) {
        // Relative names need the sender's folder to mean anything.
        const auto handed = DecodeCommandLine(message.data);
        return handed && handed->workingFolder.starts_with('/') &&
                       ApplyCommandLine(engine, handed->workingFolder, handed->arguments)
                   ? 1
                   : 0;
    }
    return 0;
}

} // namespace

std::int32_t AnswerMessage(const WindowMessage& message, PlayerEngine& engine,
                           const std::function<void()>& close) {
    switch (message.msg) {
    case WM_COMMAND:
        return PressButton(message.wParam, engine, close);
    case WM_USER:
        return AnswerUserMessage(message.lParam, engine);
    case WM_COPYDATA:
        return AnswerCopyData(message, engine);
    default:
        return 0;
    }
}

bool ApplyCommandLine(PlayerEngine& engine, std::string_view workingFolder,
                      const std::vector<std::string>& args) {
    const PlayerCommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.error.empty())
        return false;
    if (commandLine.files.empty())
        return true;
    const auto entries = ExpandAll(commandLine.files, workingFolder);
    if (commandLine.add)
        engine.append(entries);
    else
        engine.replaceAndPlay(entries);
    return true;
}

} // namespace orbalon
