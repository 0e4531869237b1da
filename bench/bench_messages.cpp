// One synchronous message to a window of this process and back: what every command to the
// player costs the user-interface thread, apart from the player's own work. The messages follow
// each other as in a run of them (a queue sent track by track, a position tick's search and
// query); a lone message also waits for the window's core to wake.

#include "platform/WindowMessages.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>

namespace {

// A runtime folder of the benchmark's own while it lives, so that no real player answers.
class ScratchRuntimeDir {
public:
    ScratchRuntimeDir() {
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            previous_ = previous;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbalon-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~ScratchRuntimeDir() {
        if (previous_)
            ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchRuntimeDir(const ScratchRuntimeDir&) = delete;
    ScratchRuntimeDir& operator=(const ScratchRuntimeDir&) = delete;

    bool made() const { return !path_.empty(); }

private:
    std::string path_;
    std::optional<std::string> previous_;
};

void SendMessage_RoundTrip(benchmark::State& state) {
    const ScratchRuntimeDir runtime;
    if (!runtime.made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto window =
        orbalon::MessageWindow::Create("Bench window", [](const orbalon::WindowMessage& message) {
            return static_cast<std::int32_t>(message.lParam);
        });
    const orbalon::HWND handle = window ? orbalon::FindWindowA("Bench window") : 0;
    if (handle == 0) {
        state.SkipWithError("no window could be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(orbalon::SendMessageA(handle, orbalon::WM_USER, 0, 105));
}
BENCHMARK(SendMessage_RoundTrip)->UseRealTime();

} // namespace
