// The player's figures: Play to the first samples handed to the sink and Pause to silence, in
// process with the silent sink; the real program playing a 128 kbit/s 44.1 kHz stereo file
// into its silent sink for 10 s: CPU share of one core, resident memory, and how far its
// position strays from the wall clock; the same file played through a PulseAudio server of the
// run's own by the real program and by mpg123: CPU and wake-ups of each, and of the server; and
// the real program paused through that server, as the window pauses it, until the server's sink
// plays silence.

#include "Mp3Fixture.h"
#include "PlayerLauncher.h"
#include "PrivatePulse.h"
#include "Processes.h"
#include "SinkRecorder.h"
#include "playback/WinAmp.h"
#include "player/NullOutput.h"
#include "player/PlayerEngine.h"

#include <algorithm>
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
#include <vector>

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

// The folders the real program keeps its window's socket and its settings in, and the music it
// plays: the run's own for the benchmark's span.
struct ProgramFolders {
    ProgramFolders() { ::chmod(runtime.path().c_str(), 0700); }
    BenchFolder runtime, config, music;
    const ScopedVariable windows{"XDG_RUNTIME_DIR", runtime.path()};
    const ScopedVariable registry{"XDG_CONFIG_HOME", config.path()};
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
    const ProgramFolders folders;
    const std::string track =
        folders.music.write("ten.mp3", player_fixtures::MakeSineMp3({.seconds = 12, .kbps = 128}));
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

// Starts the real program playing the track through the sound server PULSE_SERVER names and
// finds its window; -1 when it does not play.
pid_t StartHeard(const ProgramFolders& folders, const std::string& track, TWinAmpControl& winAmp) {
    const pid_t player =
        player_fixtures::SpawnPlayer(ORBALON_PLAYER_PROGRAM, {"--output", "pulse", track},
                                     folders.runtime.path() + "/player.log");
    if (player > 0 &&
        !SpinUntil([&] { return winAmp.GoFindWinAmp() && winAmp.GetPlayingTime() > 0; })) {
        bench_fixtures::Stop(player);
        return -1;
    }
    return player;
}

void Player_Pulse10s(benchmark::State& state) {
    const player_fixtures::PrivatePulse pulse;
    if (!pulse.skipped().empty())
        return state.SkipWithError(("skipped: " + pulse.skipped()).c_str());
    const ProgramFolders folders;
    const std::string track = folders.music.write(
        "heard.mp3", player_fixtures::MakeSineMp3({.seconds = 14, .kbps = 128}));
    for (auto _ : state) {
        TWinAmpControl winAmp;
        const pid_t player = StartHeard(folders, track, winAmp);
        if (player <= 0)
            return state.SkipWithError("orbalon-player did not play through PulseAudio");
        std::this_thread::sleep_for(kSettle);
        NoteHeardUse(state, "", player, pulse.pid());
        winAmp.CloseWinAmp();
        ::waitpid(player, nullptr, 0);

        const pid_t peer = bench_fixtures::Spawn({"mpg123", "-q", "-o", "pulse", track},
                                                 folders.runtime.path() + "/mpg123.log");
        if (peer <= 0)
            return state.SkipWithError("skipped: mpg123 could not be started");
        std::this_thread::sleep_for(kSettle);
        NoteHeardUse(state, "mpg123_", peer, pulse.pid());
        bench_fixtures::Stop(peer);
    }
}
BENCHMARK(Player_Pulse10s)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

constexpr int kPauses = 10;
constexpr auto kHeldPaused = std::chrono::milliseconds(300);
constexpr auto kHeardAgain = std::chrono::milliseconds(400);

struct PauseMoment {
    SteadyClock::time_point sent, resumed;
};

// Pauses the program kPauses times as the window does, each time for kHeldPaused, then resumes
// it for kHeardAgain.
std::vector<PauseMoment> PauseOften(TWinAmpControl& winAmp) {
    std::vector<PauseMoment> moments;
    for (int i = 0; i < kPauses; ++i) {
        PauseMoment moment;
        moment.sent = SteadyClock::now();
        winAmp.Pause();
        std::this_thread::sleep_for(kHeldPaused);
        moment.resumed = SteadyClock::now();
        winAmp.Pause();
        std::this_thread::sleep_for(kHeardAgain);
        moments.push_back(moment);
    }
    return moments;
}

// From each pause's command to the end of the sound the sink played, in milliseconds, sorted;
// nothing when the sink did not fall silent after one of them.
std::optional<std::vector<double>> PausesToSilence(const bench_fixtures::SinkRecorder& recorder,
                                                   const std::vector<PauseMoment>& moments) {
    std::vector<double> ms;
    for (const PauseMoment& moment : moments) {
        const auto silent = recorder.silentFrom(moment.sent, moment.resumed);
        if (!silent)
            return std::nullopt;
        ms.push_back(std::chrono::duration<double, std::milli>(*silent - moment.sent).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// The real program plays a loud tone through the server while its null sink's monitor is
// recorded; each pause the window sends is timed until the sink plays silence, by the server's
// own timing of the recording. The time is the median pause's; the worst is told beside it.
void Player_PulsePauseToSilence(benchmark::State& state) {
    const player_fixtures::PrivatePulse pulse;
    if (!pulse.skipped().empty())
        return state.SkipWithError(("skipped: " + pulse.skipped()).c_str());
    const ProgramFolders folders;
    const player_fixtures::SineMp3 tone{.seconds = 20};
    const std::string track = folders.music.write("loud.mp3", player_fixtures::MakeSineMp3(tone));
    for (auto _ : state) {
        TWinAmpControl winAmp;
        const pid_t player = StartHeard(folders, track, winAmp);
        if (player <= 0)
            return state.SkipWithError("orbalon-player did not play through PulseAudio");
        bench_fixtures::SinkRecorder recorder(tone.rate, tone.channels);
        if (!recorder.why().empty()) {
            bench_fixtures::Stop(player);
            return state.SkipWithError(recorder.why().c_str());
        }
        SpinUntil([&] { return recorder.recorded() > 0; });
        std::this_thread::sleep_for(kHeardAgain);
        const auto moments = PauseOften(winAmp);
        recorder.stop();
        winAmp.CloseWinAmp();
        ::waitpid(player, nullptr, 0);
        if (!recorder.why().empty())
            return state.SkipWithError(recorder.why().c_str());
        const auto ms = PausesToSilence(recorder, moments);
        if (!ms)
            return state.SkipWithError("the null sink did not fall silent after a pause");
        state.SetIterationTime((*ms)[ms->size() / 2] / 1000);
        state.counters["worst_ms"] = ms->back();
        state.counters["recording_latency_ms"] =
            std::chrono::duration<double, std::milli>(recorder.medianLatency()).count();
    }
}
BENCHMARK(Player_PulsePauseToSilence)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orbalon
