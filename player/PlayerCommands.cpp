#include "player/PlayerCommands.h"

#include "platform/FileSystem.h"
#include "platform/WinAmpProtocol.h"
#include "player/CommandLine.h"
#include "player/M3uPlaylist.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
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

PlayerAction ActionOf(WinAmpRequest request) {
    switch (request) {
    case WinAmpRequest::PrevTrack:
        return PlayerAction::Previous;
    case WinAmpRequest::Play:
        return PlayerAction::Play;
    case WinAmpRequest::Pause:
        return PlayerAction::TogglePause;
    case WinAmpRequest::NextTrack:
        return PlayerAction::Next;
    case WinAmpRequest::StopWithFadeout:
        return PlayerAction::StopWithFadeout;
    case WinAmpRequest::CloseWinAmp:
        return PlayerAction::Close;
    case WinAmpRequest::ClearPlayList:
        return PlayerAction::ClearPlaylist;
    case WinAmpRequest::Stop:
    case WinAmpRequest::GetPlayingTime:
        break;
    }
    return PlayerAction::Stop;
}

// When a request may be carried out: loads read files, and what would start an entry needs the
// playlist as the loads before it leave it; the rest acts on the playlist as it is.
enum class Turn { Load, AfterLoads, AtOnce };

Turn TurnOf(PlayerAction action, PlayState state) {
    switch (action) {
    case PlayerAction::Add:
    case PlayerAction::Replace:
        return Turn::Load;
    case PlayerAction::Play:
        return Turn::AfterLoads;
    case PlayerAction::Resume:
    case PlayerAction::PlayPause:
        return state == PlayState::Stopped ? Turn::AfterLoads : Turn::AtOnce;
    default:
        return Turn::AtOnce;
    }
}

// A jump far past the end is a jump to the end, never a wrap to the start.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > kMax - b)
        return kMax;
    if (b < 0 && a < kMin - b)
        return kMin;
    return a + b;
}

} // namespace

// What the posting threads and the workers share; a worker that was let go may deliver into it
// after the commands have gone, and finds it closed.
struct PlayerCommands::Line {
    struct Waiting {
        PlayerRequest request;
        // Not 0 for a load, which waits for its entries.
        std::uint64_t load = 0;
        std::optional<std::vector<std::string>> entries{};
        bool play = true;

        bool ready() const { return load == 0 || entries.has_value(); }
    };

    Line(PlayerEngine& engine, std::function<void()> close, Expander expand)
        : engine(engine), close(std::move(close)), expand(std::move(expand)) {}

    void Carry(const PlayerRequest& request);
    void CarryLoad(Waiting& load);
    // Carries out from the front of the line whatever is ready.
    void RunReady();
    void Deliver(std::uint64_t load, std::vector<std::string> entries);
    void Drop();
    // What a stop means for what waits: nothing plays when it is in.
    void KeepFromPlaying();

    std::mutex mutex;
    std::condition_variable settled;
    PlayerEngine& engine;
    const std::function<void()> close;
    const Expander expand;
    std::deque<Waiting> waiting;
    std::uint64_t loads = 0;
    bool closed = false;
};

void PlayerCommands::Line::Carry(const PlayerRequest& request) {
    const PlayState state = engine.state();
    switch (request.action) {
    case PlayerAction::Previous:
        return engine.previous();
    case PlayerAction::Play:
        return engine.play();
    case PlayerAction::TogglePause:
        return engine.togglePause();
    case PlayerAction::Stop:
        return engine.stop();
    case PlayerAction::Next:
        return engine.next();
    case PlayerAction::StopWithFadeout:
        return engine.stopWithFadeout();
    case PlayerAction::Close:
        return close();
    case PlayerAction::ClearPlaylist:
        return engine.clearPlaylist();
    case PlayerAction::Resume:
        return state == PlayState::Paused    ? engine.togglePause()
               : state == PlayState::Stopped ? engine.play()
                                             : void();
    case PlayerAction::Pause:
        return state == PlayState::Playing ? engine.togglePause() : void();
    case PlayerAction::PlayPause:
        return state == PlayState::Stopped ? engine.play() : engine.togglePause();
    case PlayerAction::JumpBy:
        if (const std::int64_t ms = engine.positionMs(); ms >= 0)
            engine.seek(SaturatingSum(ms * 1000, request.microseconds));
        return;
    case PlayerAction::JumpTo:
        if (engine.currentIndex() == request.entry)
            engine.seek(request.microseconds);
        return;
    case PlayerAction::SetVolume:
        return engine.setVolume(request.volume);
    case PlayerAction::Add:
    case PlayerAction::Replace:
        break;
    }
}

void PlayerCommands::Line::CarryLoad(Waiting& load) {
    if (load.request.action == PlayerAction::Add) {
        engine.append(*load.entries);
    } else if (load.play) {
        engine.replaceAndPlay(*load.entries);
    } else {
        engine.clearPlaylist();
        engine.append(*load.entries);
    }
}

void PlayerCommands::Line::RunReady() {
    while (!waiting.empty() && waiting.front().ready()) {
        Waiting next = std::move(waiting.front());
        waiting.pop_front();
        if (next.load)
            CarryLoad(next);
        else
            Carry(next.request);
    }
    if (waiting.empty())
        settled.notify_all();
}

void PlayerCommands::Line::Deliver(std::uint64_t load, std::vector<std::string> entries) {
    const std::lock_guard lock(mutex);
    if (closed)
        return;
    for (Waiting& item : waiting)
        if (item.load == load)
            item.entries = std::move(entries);
    RunReady();
}

void PlayerCommands::Line::Drop() {
    waiting.clear();
    settled.notify_all();
}

void PlayerCommands::Line::KeepFromPlaying() {
    std::erase_if(waiting, [](const Waiting& item) { return item.load == 0; });
    for (Waiting& item : waiting)
        item.play = false;
    RunReady();
}

PlayerCommands::PlayerCommands(PlayerEngine& engine, std::function<void()> close, Expander expand)
    : line_(std::make_shared<Line>(engine, std::move(close), std::move(expand))),
      worker_(std::make_unique<FileWorker>()) {}

PlayerCommands::~PlayerCommands() {
    std::unique_ptr<FileWorker> worker;
    {
        const std::lock_guard lock(line_->mutex);
        line_->closed = true;
        line_->Drop();
        worker = std::move(worker_);
    }
}

void PlayerCommands::Post(PlayerRequest request) {
    const std::lock_guard lock(line_->mutex);
    if (line_->closed)
        return;
    switch (TurnOf(request.action, line_->engine.state())) {
    case Turn::Load:
        return StartLoad(std::move(request));
    case Turn::AfterLoads:
        if (!line_->waiting.empty())
            return line_->waiting.push_back({std::move(request)});
        break;
    case Turn::AtOnce:
        if (request.action == PlayerAction::ClearPlaylist) {
            line_->Drop();
            ReplaceStuckWorker();
        } else if (request.action == PlayerAction::Stop) {
            line_->KeepFromPlaying();
        }
        break;
    }
    line_->Carry(request);
}

void PlayerCommands::StartLoad(PlayerRequest request) {
    if (request.action == PlayerAction::Replace) {
        line_->Drop();
        ReplaceStuckWorker();
    }
    const std::uint64_t load = ++line_->loads;
    worker_->Run([line = std::weak_ptr(line_), load, names = request.names, folder = request.folder,
                  expand = line_->expand] {
        auto entries = expand(names, folder);
        if (const auto alive = line.lock())
            alive->Deliver(load, std::move(entries));
    });
    line_->waiting.push_back({std::move(request), load});
}

void PlayerCommands::ReplaceStuckWorker() {
    if (worker_->Busy())
        worker_ = std::make_unique<FileWorker>();
}

void PlayerCommands::Settle() {
    std::unique_lock lock(line_->mutex);
    line_->settled.wait(lock, [this] { return line_->closed || line_->waiting.empty(); });
}

std::int32_t PlayerCommands::Answer(const WindowMessage& message) {
    if (message.msg == WM_COPYDATA) {
        if (message.dwData == kAddFileDataKind) {
            // The name ends at its zero byte; one without any is taken whole.
            std::string name(message.data.c_str());
            if (!name.empty())
                Post({.action = PlayerAction::Add, .names = {std::move(name)}});
            return 0;
        }
        if (message.dwData != kCommandLineDataKind)
            return 0;
        // Relative names need the sender's folder to mean anything.
        auto handed = DecodeCommandLine(message.data);
        return handed && handed->workingFolder.starts_with('/') &&
                       TakeCommandLine(std::move(handed->workingFolder), handed->arguments)
                   ? 1
                   : 0;
    }
    const auto request = RequestOf(message);
    if (!request)
        return 0;
    if (*request == WinAmpRequest::GetPlayingTime)
        return line_->engine.positionMs();
    Post({.action = ActionOf(*request)});
    return 0;
}

bool PlayerCommands::TakeCommandLine(std::string workingFolder,
                                     const std::vector<std::string>& args) {
    PlayerCommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.error.empty())
        return false;
    if (!commandLine.files.empty())
        Post({.action = commandLine.add ? PlayerAction::Add : PlayerAction::Replace,
              .names = std::move(commandLine.files),
              .folder = std::move(workingFolder)});
    return true;
}

// One resolver for the whole batch: a playlist's entries share their folders, and each folder is
// listed once, not once per entry.
std::vector<std::string> PlayerCommands::ExpandNames(const std::vector<std::string>& names,
                                                     const std::string& folder) {
    CaselessResolver resolver;
    std::vector<std::string> entries;
    for (const auto& name : names) {
        auto expanded = ExpandPlaylistName(AbsolutePath(name, folder), resolver);
        entries.insert(entries.end(), expanded.begin(), expanded.end());
    }
    return entries;
}

} // namespace orbalon
