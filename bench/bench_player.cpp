// The player's figures: Play to the first samples handed to the sink and Pause to silence, in
// process with the silent sink; the real program playing a 128 kbit/s 44.1 kHz stereo file
// into its silent sink for 10 s: CPU share of one core, resident memory, and how far its
// position strays from the wall clock; and the same file played through a PulseAudio server of
// the run's own by the real program and by mpg123: CPU and wake-ups of each, and of the server.

#include "Mp3Fixture.h"
#include "PlayerLauncher.h"
#include "PrivatePulse.h"
#include "Processes.h"
#include "playback/WinAmp.h"
#include "player/NullOutput.h"
#include "player/PlayerEngine.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orbalon {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A folder of the run's own, gone with the object.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbalon-bench-XXXXXX");
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// An environment variable set for the benchmark's span only: the run's other benchmarks keep
// the user's own.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The silent sink, noting when sound first reaches it and when it is told to hold.
class StampingOutput : public NullOutput {
public:
    std::size_t write(std::span<const char> pcm) override {
        Stamp(firstWrite);
        return NullOutput::write(pcm);
    }
    void setPaused(bool paused) override {
        if (paused)
            Stamp(pausedAt);
        NullOutput::setPaused(paused);
    }
    void reset() {
        firstWrite = 0;
        pausedAt = 0;
    }

    std::atomic<std::int64_t> firstWrite{0};
    std::atomic<std::int64_t> pausedAt{0};

private:
    static void Stamp(std::atomic<std::int64_t>& at) {
        std::int64_t none = 0;
        at.compare_exchange_strong(none,
                                   std::chrono::steady_clock::now().time_since_epoch().count());
    }
};

double SecondsSince(SteadyClock::time_point start, std::int64_t stamp) {
    return std::chrono::duration<double>(SteadyClock::time_point(SteadyClock::duration(stamp)) -
                                         start)
        .count();
}

// Waits for the condition; false when it has not come about within five seconds.
template <typename Condition> bool SpinUntil(Condition condition) {
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (SteadyClock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

struct EngineBench {
    EngineBench() : track(folder.write("bench.mp3", player_fixtures::MakeSineMp3({.seconds = 5}))) {
        auto stamping = std::make_unique<StampingOutput>();
        output = stamping.get();
        engine.run(std::move(stamping));
    }
    BenchFolder folder;
    std::string track;
    StampingOutput* output = nullptr;
    PlayerEngine engine;
};

// One engine for the whole run: each benchmark starts and stops its own streams on it.
EngineBench& TheEngine() {
    static EngineBench bench;
    return bench;
}

void Player_PlayToFirstSamples(benchmark::State& state) {
    EngineBench& bench = TheEngine();
    for (auto _ : state) {
        bench.output->reset();
        const auto start = SteadyClock::now();
        bench.engine.replaceAndPlay({bench.track});
        if (!SpinUntil([&] { return bench.output->firstWrite != 0; }))
            return state.SkipWithError("the stream never played");
        state.SetIterationTime(SecondsSince(start, bench.output->firstWrite));
        bench.engine.stop();
    }
}
BENCHMARK(Player_PlayToFirstSamples)->UseManualTime()->Unit(benchmark::kMillisecond);

void Player_PauseToSilence(benchmark::State& state) {
    EngineBench& bench = TheEngine();
    for (auto _ : state) {
        // Each pause meets a stream that plays: started afresh and heard.
        bench.output->reset();
        bench.engine.replaceAndPlay({bench.track});
        if (!SpinUntil([&] { return bench.output->firstWrite != 0; }))
            return state.SkipWithError("the stream never played");
        const auto start = SteadyClock::now();
        bench.engine.togglePause();
        if (!SpinUntil([&] { return bench.output->pausedAt != 0; }))
            return state.SkipWithError("the stream never paused");
        state.SetIterationTime(SecondsSince(start, bench.output->pausedAt));
        bench.engine.stop();
    }
}
BENCHMARK(Player_PauseToSilence)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// A "Vm..." figure of /proc/PID/status in kB.
long StatusKb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":"))
            return std::stol(line.substr(key.size() + 1));
    return 0;
}

void Player_Program10s(benchmark::State& state) {
    BenchFolder runtime, config, music;
    ::chmod(runtime.path().c_str(), 0700);
    const ScopedVariable windows("XDG_RUNTIME_DIR", runtime.path());
    const ScopedVariable registry("XDG_CONFIG_HOME", config.path());
    const std::string track =
        music.write("ten.mp3", player_fixtures::MakeSineMp3({.seconds = 12, .kbps = 128}));
    for (auto _ : state) {
        const pid_t pid =
            player_fixtures::SpawnPlayer(ORBALON_PLAYER_PROGRAM, {track}, "/dev/null");
        TWinAmpControl winAmp;
        SpinUntil([&] { return winAmp.GoFindWinAmp() && winAmp.GetPlayingTime() > 0; });
        const auto start = SteadyClock::now();
        const auto firstPosition = winAmp.GetPlayingTime();
        const auto firstUse = bench_fixtures::ProcessorUseOf(pid);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const auto position = winAmp.GetPlayingTime();
        const double wallMs =
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        const double cpuMs = (bench_fixtures::ProcessorUseOf(pid) - firstUse).nanoseconds / 1e6;
        state.counters["cpu_percent"] = 100.0 * cpuMs / wallMs;
        state.counters["rss_kB"] = static_cast<double>(StatusKb(pid, "VmRSS"));
        state.counters["peak_rss_kB"] = static_cast<double>(StatusKb(pid, "VmHWM"));
        state.counters["drift_ms"] = (position - firstPosition) - wallMs;
        winAmp.CloseWinAmp();
        ::waitpid(pid, nullptr, 0);
    }
}
BENCHMARK(Player_Program10s)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kHeard = std::chrono::seconds(10);

// The CPU share of one core and the wake-ups a second of the player and of the sound server
// over kHeard, named with prefix.
void NoteHeardUse(benchmark::State& state, const std::string& prefix, pid_t player, pid_t server) {
    const auto playerBefore = bench_fixtures::ProcessorUseOf(player);
    const auto serverBefore = bench_fixtures::ProcessorUseOf(server);
    const auto start = SteadyClock::now();
    std::this_thread::sleep_for(kHeard);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const auto playerUse = bench_fixtures::ProcessorUseOf(player) - playerBefore;
    const auto serverUse = bench_fixtures::ProcessorUseOf(server) - serverBefore;
    state.counters[prefix + "cpu_percent"] = playerUse.nanoseconds / 1e7 / seconds;
    state.counters[prefix + "wakeups_per_s"] = playerUse.runs / seconds;
    state.counters[prefix + "server_cpu_percent"] = serverUse.nanoseconds / 1e7 / seconds;
}

void Player_Pulse10s(benchmark::State& state) {
    const bench_fixtures::PrivatePulse pulse;
    if (!pulse.Running())
        return state.SkipWithError(("skipped: " + pulse.Why()).c_str());
    BenchFolder runtime, config, music;
    ::chmod(runtime.path().c_str(), 0700);
    const ScopedVariable server("PULSE_SERVER", pulse.Address());
    const ScopedVariable windows("XDG_RUNTIME_DIR", runtime.path());
    const ScopedVariable registry("XDG_CONFIG_HOME", config.path());
    const std::string track =
        music.write("heard.mp3", player_fixtures::MakeSineMp3({.seconds = 14, .kbps = 128}));
    for (auto _ : state) {
        const pid_t player = player_fixtures::SpawnPlayer(
            ORBALON_PLAYER_PROGRAM, {"--output", "pulse", track}, runtime.path() + "/player.log");
        TWinAmpControl winAmp;
        if (!SpinUntil([&] { return winAmp.GoFindWinAmp() && winAmp.GetPlayingTime() > 0; })) {
            bench_fixtures::Stop(player);
            return state.SkipWithError("orbalon-player did not play through PulseAudio");
        }
        std::this_thread::sleep_for(kSettle);
        NoteHeardUse(state, "", player, pulse.Pid());
        winAmp.CloseWinAmp();
        ::waitpid(player, nullptr, 0);

        const pid_t peer = bench_fixtures::Spawn({"mpg123", "-q", "-o", "pulse", track},
                                                 runtime.path() + "/mpg123.log");
        if (peer <= 0)
            return state.SkipWithError("skipped: mpg123 could not be started");
        std::this_thread::sleep_for(kSettle);
        NoteHeardUse(state, "mpg123_", peer, pulse.Pid());
        bench_fixtures::Stop(peer);
    }
}
BENCHMARK(Player_Pulse10s)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace orbalon
