// The real orbalon-player on its silent sink under a crowd of senders: twenty clients of a
// thousand messages each, side by side with clients that send garbage or leave before their
// reply, and one that connects and never sends. Every good message must be answered, the playlist
// must hold exactly what was added, and the player must come out of it holding no more memory or
// descriptors than before.

#include "LoadPlan.h"
#include "Mp3Fixture.h"
#include "PlayerLauncher.h"
#include "ProcessFacts.h"
#include "RawWindowClient.h"
#include "Waiting.h"
#include "playback/WinAmp.h"
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace player_load {
namespace {

using namespace std::chrono_literals;
using orbalon::TWinAmpControl;
using player_fixtures::MakeSineMp3;
using player_fixtures::WaitFor;
using testing_support::TempDir;

const std::string kPlayer = ORBALON_PLAYER_PROGRAM;

constexpr int kClients = 20;
constexpr int kGarbageClients = 4;
constexpr int kGarbagePerClient = 100;
constexpr int kAddsPerClient = 2;
// Resident memory the player may gain over the whole load: a few pages of buffers and
// bookkeeping, far less than a leak of a hundred bytes per message would take.
constexpr std::int64_t kMaxGrowthKb = 2 * 1024;
// AddressSanitizer keeps freed blocks aside for a while before it reuses them, so there the
// player's memory grows with every message whatever it holds. That build finds leaks when the
// player exits instead, which is one reason why its exit status counts.
constexpr bool kResidentMemoryTells = !ORBALON_PLAYER_SANITIZED;
// How far an entry plays before it is paused, so that its held position is no beginning.
constexpr std::int32_t kPlayedMs = 50;

// Counts of one client's messages that went wrong.
struct Tally {
    int sent = 0;
    int wrong = 0;
};

class PlayerUnderLoad : public testing::Test {
protected:
    void SetUp() override {
        ::chmod(runtime.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        socketPath = orbalon::WindowDirectory() + "/" + std::string(orbalon::kWinAmpClassName);
    }

    void TearDown() override {
        if (pid <= 0)
            return;
        if (WinAmp.GoFindWinAmp())
            WinAmp.CloseWinAmp();
        ExpectCleanExit();
    }

    // Under the sanitizers a clean exit also means no error and no leak in the player.
    void ExpectCleanExit() {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10s);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
        EXPECT_TRUE(ended) << "the player did not exit on close";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the player ended with status " << status << "; see " << runtime / "player.log";
    }

    void StartPlaying(const std::vector<std::string>& files) {
        pid = player_fixtures::SpawnPlayer(kPlayer, files, runtime / "player.log");
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitFor([&] { return WinAmp.GoFindWinAmp() && WinAmp.GetPlayingTime() > 0; }));
        window = WinAmp.GoFindWinAmp();
    }

    bool Alive() { return ::waitpid(pid, nullptr, WNOHANG) == 0; }

    std::string Track(const std::string& name, double seconds) {
        // Mono at a low rate: long tracks stay small and quick to make.
        return music.write(
            name, MakeSineMp3({.seconds = seconds, .rate = 22050, .channels = 1, .kbps = 32}));
    }

    // Half the clients speak the framing themselves and see every missing reply; the others go
    // through the program's own sender, which gives 0 for none, so only their position queries
    // tell.
    std::optional<std::int32_t> Send(bool throughProgram, const orbalon::WindowMessage& message) {
        if (!throughProgram)
            return Exchange(socketPath, message);
        const orbalon::COPYDATASTRUCT record{
            message.dwData, static_cast<std::uint32_t>(message.data.size()), message.data.data()};
        const std::int64_t lParam = message.msg == orbalon::WM_COPYDATA
                                        ? reinterpret_cast<std::intptr_t>(&record)
                                        : message.lParam;
        return orbalon::SendMessageA(window, message.msg, message.wParam, lParam);
    }

    Tally RunClient(const LoadMix& mix, unsigned seed, bool throughProgram) {
        std::mt19937 random(seed);
        Tally tally;
        for (const LoadStep& step : ShuffledLoad(mix, random)) {
            ++tally.sent;
            if (!IsRightReply(step.expect, Send(throughProgram, step.message)))
                ++tally.wrong;
        }
        return tally;
    }

    Tally RunGarbageClient(unsigned seed) {
        std::mt19937 random(seed);
        Tally tally;
        for (int i = 0; i < kGarbagePerClient; ++i) {
            ++tally.sent;
            const Garbage kind = kAllGarbage[i % std::size(kAllGarbage)];
            if (!DroppedUnanswered(socketPath, kind, random))
                ++tally.wrong;
            // Its reply finds nobody; what counts is that the player answers the next one.
            LeaveBeforeTheReply(socketPath);
        }
        return tally;
    }

    // The good clients, each adding kAddsPerClient of files, and the garbage clients, all at
    // once, while one more client holds a connection open and says nothing: it must hear nothing.
    std::vector<Tally> RunLoadBesideASilentClient(const std::vector<std::string>& files) {
        std::vector<Tally> tallies(kClients + kGarbageClients);
        RawConnection silent(socketPath);
        EXPECT_TRUE(silent.connected());
        {
            std::vector<std::jthread> clients;
            for (int i = 0; i < kClients; ++i) {
                const LoadMix mix{.filesToAdd = files,
                                  .firstFile = static_cast<std::size_t>(i),
                                  .adds = kAddsPerClient};
                clients.emplace_back([&, i, mix] { tallies[i] = RunClient(mix, i, i % 2 == 1); });
            }
            for (int i = kClients; i < kClients + kGarbageClients; ++i)
                clients.emplace_back([&, i] { tallies[i] = RunGarbageClient(i); });
        }
        EXPECT_FALSE(silent.ReplyHasCome());
        return tallies;
    }

    // Pauses once the current entry has played a little; the position it is held at. A command
    // is carried out before it is answered, and a pause holds the position at once.
    std::int32_t PauseAndHold() {
        EXPECT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() >= kPlayedMs; }));
        WinAmp.Pause();
        return WinAmp.GetPlayingTime();
    }

    // The entries from the current one to the end, counted without a query for them: paused,
    // next either moves on to the next entry, which starts from its beginning, or at the last
    // entry does nothing, and the position stays held. Either shows in the answer to the next
    // query. An entry that cannot be played is passed over, so it is not counted. Counts no
    // further than limit.
    int EntriesToTheEnd(int limit) {
        int count = 1;
        for (; count < limit; ++count) {
            const std::int32_t held = PauseAndHold();
            WinAmp.NextTrack();
            if (WinAmp.GetPlayingTime() == held)
                break;
        }
        return count;
    }

    TempDir runtime, config, music;
    std::string socketPath;
    TWinAmpControl WinAmp;
    orbalon::HWND window = 0;
    pid_t pid = -1;
};

TEST_F(PlayerUnderLoad, AnswersEveryGoodMessageDropsGarbageAndStaysFlat) {
    const std::vector<std::string> shortTracks{Track("a.mp3", 2.0), Track("b.mp3", 2.0),
                                               Track("c.mp3", 2.0)};
    std::vector<std::string> playlist{Track("long.mp3", 300.0)};
    playlist.insert(playlist.end(), shortTracks.begin(), shortTracks.end());
    StartPlaying(playlist);
    const auto memoryBefore = ResidentKilobytes(pid);
    const auto descriptorsBefore = OpenDescriptorCount(pid);
    ASSERT_TRUE(memoryBefore && descriptorsBefore);

    const auto ownDescriptorsBefore = OpenDescriptorCount(::getpid());
    const std::vector<Tally> tallies = RunLoadBesideASilentClient(shortTracks);
    for (std::size_t i = 0; i < tallies.size(); ++i)
        EXPECT_EQ(tallies[i].wrong, 0) << "client " << i << " of " << tallies.size() << ", "
                                       << tallies[i].sent << " messages sent";
    ASSERT_TRUE(Alive());
    // The program's sender, which the odd clients used, keeps nothing open either.
    EXPECT_EQ(OpenDescriptorCount(::getpid()), ownDescriptorsBefore);

    // Even toggles: it plays on.
    const std::int32_t position = WinAmp.GetPlayingTime();
    EXPECT_GT(position, 0);
    EXPECT_TRUE(WaitFor([&] { return WinAmp.GetPlayingTime() > position; }));

    // The silent client and every other connection are let go. A descriptor still closing when
    // the count before was taken only makes that count higher.
    EXPECT_TRUE(WaitFor([&] {
        return OpenDescriptorCount(pid).value_or(SIZE_MAX) <= *descriptorsBefore;
    })) << "open descriptors: "
        << OpenDescriptorCount(pid).value_or(0) << ", before " << *descriptorsBefore;
    const auto memoryAfter = ResidentKilobytes(pid);
    ASSERT_TRUE(memoryAfter);
    if (kResidentMemoryTells) {
        EXPECT_LT(*memoryAfter - *memoryBefore, kMaxGrowthKb)
            << "VmRSS " << *memoryBefore << " kB before, " << *memoryAfter << " kB after";
    }

    const int entries = static_cast<int>(playlist.size()) + kClients * kAddsPerClient;
    EXPECT_EQ(EntriesToTheEnd(entries + 5), entries);
    EXPECT_TRUE(Alive());
}

TEST_F(PlayerUnderLoad, ClosesCleanlyInTheMiddleOfTheLoad) {
    StartPlaying({Track("long.mp3", 30.0)});
    const auto query = Message(orbalon::WinAmpRequest::GetPlayingTime);
    std::atomic<int> answered = 0;
    {
        std::vector<std::jthread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&] {
                for (int n = 0; n < 1000 && Exchange(socketPath, query); ++n)
                    ++answered;
            });
        EXPECT_TRUE(WaitFor([&] { return answered >= 1000; }));
        WinAmp.CloseWinAmp();
    }
    ExpectCleanExit();
    EXPECT_EQ(orbalon::FindWindowA(orbalon::kWinAmpClassName), 0u);
}

} // namespace
} // namespace player_load
