#include "player/PlayerCommands.h"

#include "platform/FileSystem.h"
#include "platform/WinAmpProtocol.h"
#include "player/CommandLine.h"
#include "player/M3uPlaylist.h"

#include <optional>
#include <utility>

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

// One resolver for the whole batch: a playlist's entries share their folders, and each folder is
// listed once, not once per entry.
std::vector<std::string> ExpandAll(const std::vector<std::string>& names, std::string_view folder) {
    CaselessResolver resolver;
    std::vector<std::string> entries;
    for (const auto& name : names) {
        auto expanded = ExpandPlaylistName(AbsolutePath(name, folder), resolver);
        entries.insert(entries.end(), expanded.begin(), expanded.end());
    }
    return entries;
}

} // namespace

PlayerCommands::PlayerCommands(PlayerEngine& engine, std::function<void()> close)
    : engine_(engine), close_(std::move(close)), thread_([this] { RunWaitingWork(); }) {}

PlayerCommands::~PlayerCommands() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void PlayerCommands::InOrder(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        if (working_ || !waiting_.empty()) {
            waiting_.push_back(std::move(work));
            changed_.notify_all();
            return;
        }
    }
    work();
}

void PlayerCommands::Later(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(work));
    }
    changed_.notify_all();
}

void PlayerCommands::RunWaitingWork() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
        if (quit_)
            return;
        const std::function<void()> work = std::move(waiting_.front());
        waiting_.pop_front();
        working_ = true;
        lock.unlock();
        work();
        lock.lock();
        working_ = false;
        changed_.notify_all();
    }
}

void PlayerCommands::Settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return quit_ || (!working_ && waiting_.empty()); });
}

std::int32_t PlayerCommands::Answer(const WindowMessage& message) {
    if (message.msg == WM_COPYDATA)
        return AnswerCopyData(message);
    const auto request = RequestOf(message);
    if (!request)
        return 0;
    if (*request == WinAmpRequest::GetPlayingTime)
        return engine_.positionMs();
    InOrder([this, request] { Carry(*request, engine_, close_); });
    return 0;
}

std::int32_t PlayerCommands::AnswerCopyData(const WindowMessage& message) {
    if (message.dwData == kAddFileDataKind) {
        // The name ends at its zero byte; one without any is taken whole.
        std::string name(message.data.c_str());
        if (!name.empty())
            Later([this, name = std::move(name)] { engine_.append(ExpandAll({name}, {})); });
        return 0;
    }
    if (message.dwData == kCommandLineDataKind) {
        // Relative names need the sender's folder to mean anything.
        auto handed = DecodeCommandLine(message.data);
        return handed && handed->workingFolder.starts_with('/') &&
                       TakeCommandLine(std::move(handed->workingFolder), handed->arguments)
                   ? 1
                   : 0;
    }
    return 0;
}

bool PlayerCommands::TakeCommandLine(std::string workingFolder,
                                     const std::vector<std::string>& args) {
    PlayerCommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.error.empty())
        return false;
    if (commandLine.files.empty())
        return true;
    Later([this, folder = std::move(workingFolder), commandLine = std::move(commandLine)] {
        const auto entries = ExpandAll(commandLine.files, folder);
        if (commandLine.add)
            engine_.append(entries);
        else
            engine_.replaceAndPlay(entries);
    });
    return true;
}

} // namespace orbalon
