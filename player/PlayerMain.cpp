// orbalon-player: the small player that the program drives as it would drive Winamp. It has no
// window of its own; it answers messages to the window class "Winamp v1.x" and plays through the
// sound server, ALSA or a silent sink.

#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "platform/WinAmpProtocol.h"
#include "platform/WindowMessages.h"
#include "player/CommandLine.h"
#include "player/OutputChoice.h"
#include "player/PlayerCommands.h"
#include "player/PlayerEngine.h"
#include "player/PlayerFolder.h"
#include "player/PlayerLoop.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orbalon {
namespace {

constexpr const char* kOutputVariable = "ORBALON_PLAYER_OUTPUT";
// A window that was live a moment ago may be closing; try again a few times before giving up.
constexpr int kWindowAttempts = 20;
constexpr std::chrono::milliseconds kWindowRetryPause{50};

constexpr std::string_view kUsage =
    "usage: orbalon-player [--output null|pulse|alsa] [FILE... | /Add FILE...]\n";
constexpr std::string_view kHelp =
    "The player Orbalon drives. It has no window; a second start hands its command line to the\n"
    "running player.\n"
    "\n"
    "  FILE            play it (an .m3u file is expanded) in place of the playlist\n"
    "  /Add FILE       add it to the playlist\n"
    "  --output NAME   null, pulse or alsa; else $ORBALON_PLAYER_OUTPUT or the first to open\n"
    "  --help          show this text and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "See orbalon-player(1).\n";

// The signals that end the player, held back in every thread so that main alone takes them.
sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    return signals;
}

enum class HandOverResult { NoWindow, Accepted, Refused, Unanswered };

// Gives the command line to the running player, which answers at once whether it took it.
HandOverResult HandOver(const std::vector<std::string>& args) {
    const HWND window = FindWindowA(kWinAmpClassName);
    if (!window)
        return HandOverResult::NoWindow;
    const std::string data = EncodeCommandLine({WorkingFolder(), args});
    const COPYDATASTRUCT record{kCommandLineDataKind, static_cast<std::uint32_t>(data.size()),
                                data.data()};
    const auto result = SendMessageTimeout(window, WM_COPYDATA, 0,
                                           reinterpret_cast<std::intptr_t>(&record), kReplyTimeout);
    if (!result)
        return HandOverResult::Unanswered;
    return *result == 1 ? HandOverResult::Accepted : HandOverResult::Refused;
}

std::string_view OutputFromEnvironment() {
    const char* value = std::getenv(kOutputVariable);
    return value ? value : "";
}

void RecordFolderAtFirstStart() {
    const std::string file = RegistryFilePath();
    const std::string folder = ExecutableFolder();
    if (file.empty() || folder.empty())
        return;
    Registry registry(file);
    if (!RecordPlayerFolder(registry, folder))
        std::cerr << "orbalon-player: cannot record its folder in " << file << ".\n";
}

// The player's own window, or the exit status when there is none to run: the command line was
// handed to the running player, or no window can be made.
struct OwnWindow {
    std::unique_ptr<MessageWindow> window;
    int exitStatus = 0;
};

OwnWindow OpenOwnWindowOrHandOver(const std::vector<std::string>& args,
                                  const MessageWindow::Handler& handler) {
    for (int attempt = 0; attempt < kWindowAttempts; ++attempt) {
        if (auto window = MessageWindow::Create(std::string(kWinAmpClassName), handler))
            return {std::move(window)};
        switch (HandOver(args)) {
        case HandOverResult::Accepted:
            return {nullptr, 0};
        case HandOverResult::Refused:
            std::cerr << "orbalon-player: the running player did not take the command line.\n";
            return {nullptr, 1};
        case HandOverResult::Unanswered:
            std::cerr << "orbalon-player: the running player does not answer.\n";
            return {nullptr, 1};
        case HandOverResult::NoWindow:
            std::this_thread::sleep_for(kWindowRetryPause);
            break;
        }
    }
    std::cerr << "orbalon-player: cannot open its window in " << WindowDirectory()
              << " (the folder must belong to you and be closed to others).\n";
    return {nullptr, 1};
}

int Run(const std::vector<std::string>& args) {
    const PlayerCommandLine commandLine = ParseCommandLine(args, OutputFromEnvironment());
    if (!commandLine.error.empty()) {
        std::cerr << "orbalon-player: " << commandLine.error << "\n" << kUsage;
        return 2;
    }
    if (commandLine.help || commandLine.version) {
        std::cout << (commandLine.help ? std::string(kUsage) + std::string(kHelp)
                                       : "orbalon-player " ORBALON_VERSION "\n");
        return 0;
    }
    // Before any thread starts, so that every thread inherits the mask.
    const sigset_t endingSignals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &endingSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Before the engine, which raises it until its thread has ended.
    ChangeSignal changes;
    PlayerEngine engine;
    // The window must not be destroyed from its own handler: closing goes through main.
    const auto close = [] { ::kill(::getpid(), SIGTERM); };
    PlayerCommands commands(engine, close);
    const OwnWindow own = OpenOwnWindowOrHandOver(
        args, [&](const WindowMessage& message) { return commands.Answer(message); });
    if (!own.window)
        return own.exitStatus;

    RecordFolderAtFirstStart();
    commands.TakeCommandLine(WorkingFolder(), args);
    OutputChoice choice = ChooseOutput(commandLine.output);
    std::cerr << choice.report;
    if (!choice.output)
        return 1;
    EngineEvents events;
    events.changed = [&] { changes.raise(); };
    engine.run(std::move(choice.output), std::move(events));

    const auto mpris = ConnectToSessionBus(engine, close);
    RunPlayerLoop(endingSignals, changes, mpris.get());
    return 0;
}

} // namespace
} // namespace orbalon

int main(int argc, char** argv) {
    return orbalon::Run(std::vector<std::string>(argv + 1, argv + argc));
}
