// The option file under writers that are killed in the middle of a write, and under two program
// starts at once: what is left is always a whole file that holds the option key.

#include "platform/Registry.h"
#include "platform/ScopedEnv.h"
#include "session/Settings.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace orbalon;
using testing_support::ReadWholeFile;
using testing_support::TempDir;

const std::string kOtherKey = "Software\\Other";

// A value that makes the file more than a page long, so that its write is no single step.
const std::string& BigText() {
    static const std::string text(16 * 1024, 'x');
    return text;
}

// Rewrites the file without end, each time with a new counter, and tells of every write done;
// killed from outside.
[[noreturn]] void WriteForever(const std::string& file, int progress) {
    for (std::uint32_t n = 1;; ++n) {
        Registry registry(file);
        if (!registry.SetValues(kOptionKey, {{"ShowMP3Info", n % 2}, {"Counter", n}}) ||
            ::write(progress, "+", 1) != 1)
            ::_exit(1);
    }
}

// The temporary files that writes killed before their rename leave beside the file.
int UnfinishedWrites(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().starts_with("HKCU.reg.tmp");
    return count;
}

// Polls until a temporary file beyond those left by earlier kills exists; gives up after a
// while, and the kill then comes wherever the writer is.
void AwaitWriteInProgress(const std::string& folder, int leftBehind) {
    for (int polls = 0; polls < 100'000 && UnfinishedWrites(folder) <= leftBehind; ++polls)
        std::this_thread::yield();
}

// A forked process running body, killed and reaped when the object goes if it has not been
// waited for, so that no test path leaves it behind.
class Child {
public:
    explicit Child(const std::function<void()>& body) : pid_(::fork()) {
        if (pid_ == 0) {
            body();
            ::_exit(0);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The wait status.
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }
    int Kill() {
        ::kill(pid_, SIGKILL);
        return Wait();
    }

private:
    pid_t pid_;
};

TEST(HostileRegistry, WriterKilledMidWriteLeavesAWholeFile) {
    TempDir dir;
    const std::string file = dir / "orbalon/HKCU.reg";
    ASSERT_TRUE(Registry(file).SetValues(kOtherKey, {{"Big", BigText()}}));
    ASSERT_TRUE(Registry(file).SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));

    // The kill comes at a random moment of a writer's cycle (read, parse, write the temporary
    // file, fsync, rename), measured between its first two writes, or every other round as soon
    // as its temporary file is seen, which is surely inside a write.
    const std::string folder = dir / "orbalon";
    int leftBehind = 0;
    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> moment(0.0, 1.0);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        Child writer([&] { WriteForever(file, progress[1]); });
        ASSERT_TRUE(writer.started());
        ::close(progress[1]);
        char done;
        ASSERT_EQ(::read(progress[0], &done, 1), 1) << "the writer failed by itself";
        const auto first = std::chrono::steady_clock::now();
        ASSERT_EQ(::read(progress[0], &done, 1), 1) << "the writer failed by itself";
        const auto cycle = std::chrono::steady_clock::now() - first;
        if (round % 2 == 0)
            std::this_thread::sleep_for(cycle * moment(random));
        else
            AwaitWriteInProgress(folder, leftBehind);
        const int status = writer.Kill();
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself";

        const auto contents = ParseRegistryText(ReadWholeFile(file));
        ASSERT_TRUE(contents) << "a damaged file was left";
        const Registry registry(file);
        EXPECT_TRUE(registry.ReadDword(kOptionKey, "ShowMP3Info"));
        EXPECT_TRUE(registry.ReadDword(kOptionKey, "Counter"));
        EXPECT_EQ(registry.ReadString(kOtherKey, "Big"), BigText());
        leftBehind = UnfinishedWrites(folder);
    }
    EXPECT_GT(leftBehind, 0) << "no kill came inside a write";
}

TEST(HostileRegistry, TwoStartsAtOnceLeaveOneGoodOptionKey) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        TempDir config;
        const ScopedEnv home("XDG_CONFIG_HOME", config.path());
        int barrier[2];
        ASSERT_EQ(::pipe(barrier), 0);
        // Each start waits at the barrier, then runs the start-up's registry step.
        const auto start = [&](bool showMp3Info) {
            ::close(barrier[1]);
            char byte;
            if (::read(barrier[0], &byte, 1) != 0)
                ::_exit(2);
            Registry registry(RegistryFilePath());
            SettingsRecord settings;
            settings.ShowMP3Info = showMp3Info;
            settings.WinAmpExe = config / "no-player";
            LocateWinAmp(registry, {config.path() + "/", config / "none"}, settings);
            WriteFirstRunOptions(registry, settings);
        };
        Child first([&] { start(true); });
        Child second([&] { start(false); });
        ::close(barrier[0]);
        ::close(barrier[1]); // both go
        for (Child* child : {&first, &second}) {
            ASSERT_TRUE(child->started());
            const int status = child->Wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        const auto contents = ParseRegistryText(ReadWholeFile(RegistryFilePath()));
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->size(), 1u);
        EXPECT_EQ(contents->front().path, kOptionKey);
        ASSERT_EQ(contents->front().values.size(), 2u);
        const Registry registry(RegistryFilePath());
        EXPECT_TRUE(registry.ReadDword(kOptionKey, "ShowMP3Info"));
        EXPECT_EQ(registry.ReadDword(kOptionKey, "CloseWinAmpOnExit"), 0u);
    }
}

} // namespace
