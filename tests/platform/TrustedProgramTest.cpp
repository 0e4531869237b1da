#include "platform/TrustedProgram.h"

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orbalon;
using testing_support::TempDir;

namespace {

std::string Program(const TempDir& dir, const std::string& relative, mode_t mode = 0755) {
    const std::string path = dir.write(relative, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), mode);
    return path;
}

std::string Folder(const TempDir& dir, const std::string& relative, mode_t mode) {
    const std::string path = dir.mkdir(relative);
    ::chmod(path.c_str(), mode);
    return path;
}

void Link(const TempDir& dir, const std::string& target, const std::string& relative) {
    std::filesystem::create_symlink(target, dir / relative);
}

// Waits for a file another process writes; gives up after a generous while.
bool AppearsSoon(const std::string& file) {
    for (int i = 0; i < 2000 && ::access(file.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ::access(file.c_str(), F_OK) == 0;
}

// True once the folder at path has been exchanged for another (its inode changed), within a
// generous bound.
bool SwappedSoon(const std::string& path) {
    struct stat before;
    if (::lstat(path.c_str(), &before) != 0)
        return false;
    for (int i = 0; i < 20000; ++i) {
        struct stat now;
        if (::lstat(path.c_str(), &now) == 0 && now.st_ino != before.st_ino)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

// Every folder from the root down counts, not only the nearest: a folder anyone may write to
// above the program lets them put another folder of programs in its place.
TEST(TrustedProgram, EveryFolderOnTheWayAndEveryLinkIsChecked) {
    TempDir dir;
    Program(dir, "bin/prog");
    Program(dir, "bin/not-executable", 0644);
    Program(dir, "bin/group-writable", 0775);
    Folder(dir, "group", 0775);
    Program(dir, "group/sub/prog");
    Folder(dir, "sticky", 01777);
    Program(dir, "sticky/sub/prog");
    Folder(dir, "open", 0777);
    Program(dir, "open/sub/prog");
    Link(dir, dir / "bin", "bin-link");
    Link(dir, "prog", "bin/relative-link");
    Link(dir, "../bin/prog", "bin/up-link");
    Link(dir, dir / "sticky/sub/prog", "bin/into-sticky");
    Link(dir, dir / "open/sub", "open-link");
    Link(dir, "loop", "bin/loop");
    const struct {
        std::string path;
        bool trusted;
    } cases[] = {
        {dir / "bin/prog", true},
        {dir / "bin/../bin/./prog", true},
        {dir / "bin-link/prog", true},
        {dir / "bin/relative-link", true},
        {dir / "bin/up-link", true},
        {dir / "bin//prog", true},
        {dir / "bin/not-executable", false},
        {dir / "bin/group-writable", false},
        {dir / "group/sub/prog", false},
        {dir / "sticky/sub/prog", false},
        {dir / "open/sub/prog", false},
        {dir / "bin/into-sticky", false},
        {dir / "open-link/prog", false},
        {dir / "bin/loop", false},
        {dir / "bin", false},
        {dir / "bin/missing", false},
        {dir / "bin/prog/", false},
        {dir / "bin/prog/.", false},
        {"/", false},
        {"", false},
        {std::string(dir / "bin/prog") + std::string("\0x", 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenTrustedProgram(c.path).has_value(), c.trusted) << c.path;
        EXPECT_EQ(IsTrustedProgram(c.path), c.trusted) << c.path;
    }
}

TEST(TrustedProgram, ARelativePathIsTakenFromTheWorkingFolder) {
    TempDir dir;
    Program(dir, "bin/prog");
    Folder(dir, "open", 0777);
    Program(dir, "open/prog");
    const std::string before = WorkingFolder();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EXPECT_TRUE(OpenTrustedProgram("bin/prog"));
    EXPECT_TRUE(OpenTrustedProgram("./bin/prog"));
    EXPECT_FALSE(OpenTrustedProgram("open/prog"));
    // Even the way back up counts: ".." is taken from a folder anyone may move elsewhere.
    ASSERT_EQ(::chdir((dir / "open").c_str()), 0);
    EXPECT_FALSE(OpenTrustedProgram("prog"));
    EXPECT_FALSE(OpenTrustedProgram("../bin/prog"));
    ASSERT_EQ(::chdir((dir / "bin").c_str()), 0);
    EXPECT_TRUE(OpenTrustedProgram("../bin/prog"));
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

// The attack as it was seen: the program folder is private, but the folder above it belongs to
// another user, who exchanges the program folder with a folder of their own over and over while
// the program is started. Their program must never run, however the starts and swaps interleave.
TEST(TrustedProgram, AFolderSwappedAboveTheProgramNeverRunsAnotherUsersProgram) {
    if (const auto reason = testing_support::WhyNoOtherUser())
        GTEST_SKIP() << *reason;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string above = dir.mkdir("above");
    ASSERT_TRUE(testing_support::GiveToOtherUser(above));
    const std::string ours = Program(dir, "above/program/orbalon-player");
    ASSERT_EQ(::chmod((above + "/program").c_str(), 0700), 0);
    const std::string ran = dir / "theirs-ran";
    ASSERT_TRUE(testing_support::RunAsOtherUser(
        "mkdir '" + above + "/theirs' && printf '#!/bin/sh\\ntouch " + ran + "\\n' >'" + above +
        "/theirs/orbalon-player' && chmod 755 '" + above + "/theirs/orbalon-player'"));
    ASSERT_TRUE(testing_support::RunAsOtherUser(
        "'" + std::string(ORBALON_FOLDER_SWAPPER) + "' '" + above + "/program' '" + above +
        "/theirs' '" + above + "/stop' '" + above + "/count' >/dev/null 2>&1 &"));
    // The starts begin once the swapper runs: on a loaded machine they could all be over before
    // it had started, and prove nothing.
    ASSERT_TRUE(SwappedSoon(above + "/program"));

    for (int start = 0; start < 300; ++start)
        EXPECT_FALSE(ShellExecuteProgram(SystemStarter(), ours, {})) << "start " << start;
    EXPECT_FALSE(IsTrustedProgram(ours));

    ASSERT_TRUE(testing_support::RunAsOtherUser("touch '" + above + "/stop'"));
    ASSERT_TRUE(AppearsSoon(above + "/count"));
    EXPECT_GT(std::stol(testing_support::ReadWholeFile(above + "/count")), 0)
        << "the folders were never swapped";
    EXPECT_FALSE(std::filesystem::exists(ran)) << "the other user's program ran";
}
