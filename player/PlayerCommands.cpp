#include "player/PlayerCommands.h"

#include "platform/WinAmpProtocol.h"
#include "player/CommandLine.h"
#include "player/M3uPlaylist.h"

#include <optional>

namespace orbalon {

namespace {

// The request a message stands for, by the same table the program sends from. A button is known
// by its number in wParam and a query by its number in lParam; the other field is not looked at.
std::optional<WinAmpRequest> RequestOf(const WindowMessage& message) {
    for (const WinAmpMessage& known : kWinAmpMessages) {
        const bool numberMatches = known.msg == WM_COMMAND ? known.wParam == message.wParam
                                                           : known.lParam == message.lParam;
        if (known.msg == message.msg && numberMatches)
            return known.request;
    }
    return std::nullopt;
}

std::int32_t Carry(WinAmpRequest request, PlayerEngine& engine,
                   const std::function<void()>& close) {
    switch (request) {
    case WinAmpRequest::PrevTrack:
        engine.previous();
        break;
    case WinAmpRequest::Play:
        engine.play();
        break;
    case WinAmpRequest::Pause:
        engine.togglePause();
        break;
    case WinAmpRequest::Stop:
        engine.stop();
        break;
    case WinAmpRequest::NextTrack:
        engine.next();
        break;
    case WinAmpRequest::StopWithFadeout:
        engine.stopWithFadeout();
        break;
    case WinAmpRequest::CloseWinAmp:
        close();
        break;
    case WinAmpRequest::GetPlayingTime:
        return engine.positionMs();
    case WinAmpRequest::ClearPlayList:
        engine.clearPlaylist();
        break;
    }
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
    if (message.dwData == kAddFileDataKind) {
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
    if (message.msg == WM_COPYDATA)
        return AnswerCopyData(message, engine);
    const auto request = RequestOf(message);
    return request ? Carry(*request, engine, close) : 0;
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
