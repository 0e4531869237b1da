/*
 * Tests how programs are started, both through a recorder that only notes the calls and through
 * SystemStarter, which launches real processes. For real starts a small program writes its
 * session, streams, descriptors and arguments to the file named in ORBALON_ARGV_FILE, and
 * WaitForRecord reads them back. A started program is detached, so the tests learn of its run only
 * through such files, and they check that no child of the test process remains.
 */
#include "platform/Shell.h"

#include "ScopedEnv.h"
#include "support/OtherUser.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orbalon;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
using Args = std::vector<std::string>;

namespace {

// What the recorder program wrote down about how it was started.
struct Started {
    std::string sid, streams, fds;
    Args arguments;
};

// Waits for the detached recorder to write its file; gives up after a generous while, so that a
// start that never happens fails the test instead of hanging it.
std::optional<Started> WaitForRecord(const std::string& file) {
    // 2000 rounds of 5 ms make a limit of at least ten seconds.
    for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!std::filesystem::exists(file))
        return std::nullopt;
    const std::string bytes = ReadWholeFile(file);
    // Removed so that the wait after the next start cannot pick up this old record.
    std::filesystem::remove(file);
    Args entries;
    // Each entry ends in a nul, so empty arguments survive: the bytes a, nul, nul, b, nul give
    // "a", "" and "b".
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\0', start);
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // The first three entries describe the process and the rest are its arguments, of which there
    // may be none.
    if (entries.size() < 3)
        return std::nullopt;
    return Started{entries[0], entries[1], entries[2], Args(entries.begin() + 3, entries.end())};
}

// With WNOHANG, waitpid gives 0 for a child still running and a process id for one that ended but
// was not collected. Only ECHILD means there is neither.
bool NoChildrenLeft() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace

TEST(Shell, TheStarterIsHandedEveryCallAndItsResultIsTheCalls) {
    testing_support::StartRecorder starter;
    EXPECT_TRUE(ShellExecuteProgram(starter, "WinAmp", {"/Add", "x y.mp3"}));
    EXPECT_TRUE(ShellOpenFolder(starter, "/no/such folder"));
    // A start that fails is recorded like the others, and its false comes back to the caller.
    starter.started = false;
    EXPECT_FALSE(ShellExecuteProgram(starter, "/opt/player", {}));
    EXPECT_EQ(starter.calls, (std::vector<ShellCall>{{"WinAmp", {"/Add", "x y.mp3"}},
                                                     {"xdg-open", {"/no/such folder"}},
                                                     {"/opt/player", {}}}));
}

TEST(Shell, AStartedProgramGetsExactlyTheArgumentsAndIsDetached) {
    TempDir dir;
    const ScopedEnv record("ORBALON_ARGV_FILE", dir / "argv");
    // If a shell ever read this argument, one of the touch commands would create the file pwned,
    // which is looked for at the end.
    const std::string strange =
        "it's \"quoted\" $(touch " + dir.path() + "/pwned) `touch " + dir.path() + "/pwned` \\";
    const Args cases[] = {
        {},
        {"/Add", "/music/01 Тишина.mp3"},
        {strange},
        {"say \"hi\".mp3", "ends in\\", "\\\"", "\"\""},
        {"-rf", "--help", ""},
        {"two\nlines", "*", "~", "$HOME", "tab\there", "a  b"},
    };
    for (const Args& arguments : cases) {
        const std::string shown = testing::PrintToString(arguments);
        ASSERT_TRUE(ShellExecuteProgram(SystemStarter(), ORBALON_ARGV_RECORDER, arguments))
            << shown;
        const auto started = WaitForRecord(dir / "argv");
        ASSERT_TRUE(started) << shown;
        EXPECT_EQ(started->arguments, arguments) << shown;
        // A session of its own separates the program from the one the test runs in.
        EXPECT_NE(started->sid, "sid=" + std::to_string(::getsid(0)));
        EXPECT_EQ(started->streams, "streams=devnull");
        EXPECT_EQ(started->fds, "fds=0");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(Shell, ProgramsAreFoundOnPathAndOpenFolderPassesOnePath) {
    TempDir dir;
    const std::string bin = dir.mkdir("bin");
    // PATH will hold this folder alone, so the links stand in for xdg-open and the player, and no
    // desktop program can be opened.
    std::filesystem::create_symlink(ORBALON_ARGV_RECORDER, bin + "/xdg-open");
    std::filesystem::create_symlink(ORBALON_ARGV_RECORDER, bin + "/orbalon-player");
    const std::string folder = dir.mkdir("Исполнитель/Клипы и -- \"прочее\"");
    const ScopedEnv path("PATH", bin);
    const ScopedEnv record("ORBALON_ARGV_FILE", dir / "argv");

    // The folder is named in another letter case, as the collection may be.
    ASSERT_TRUE(ShellOpenFolder(SystemStarter(), dir / "ИСПОЛНИТЕЛЬ/клипы и -- \"ПРОЧЕЕ\""));
    auto started = WaitForRecord(dir / "argv");
    ASSERT_TRUE(started);
    // The argument is the folder as spelled on disk, not as asked for, and stays one argument
    // despite its blanks, dashes and quotes.
    EXPECT_EQ(started->arguments, Args{folder});

    ASSERT_TRUE(ShellExecuteProgram(SystemStarter(), "orbalon-player", {"/Add", "x"}));
    started = WaitForRecord(dir / "argv");
    ASSERT_TRUE(started);
    EXPECT_EQ(started->arguments, (Args{"/Add", "x"}));
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(Shell, AProgramThatCannotStartGivesFalse) {
    TempDir dir;
    const std::string notExecutable = dir.write("bin/not-executable", "#!/bin/sh\n");
    const std::string folder = dir.mkdir("bin/folder");
    const ScopedEnv path("PATH", dir / "bin");
    // The lengths 11 and 3 keep the nul inside the strings. Cut off at the nul, the first would be
    // /bin/true and would start, so such names and arguments must be refused, not shortened.
    const struct {
        std::string program;
        Args arguments;
    } cases[] = {
        {"", {}},
        {dir / "missing", {}},
        {"missing-on-path", {}},
        {"not-executable", {}},
        {notExecutable, {}},
        {folder, {}},
        {"folder", {}},
        {std::string("/bin/true\0x", 11), {}},
        {"/bin/true", {"a", std::string("a\0b", 3)}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ShellExecuteProgram(SystemStarter(), c.program, c.arguments)) << c.program;
    EXPECT_TRUE(NoChildrenLeft());
}

// A program that would leave a mark if it ever ran.
std::string PlantMarker(const TempDir& dir, const std::string& relative) {
    // $0 is the script's own path, so bin/Player would leave bin/Player.ran beside it.
    const std::string path = dir.write(relative, "#!/bin/sh\ntouch \"$0.ran\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(Shell, OnlyATrustedProgramNamedExactlyIsStarted) {
    TempDir dir;
    const std::string shared = testing_support::MakeSharedFolder(dir.path(), "tmp");
    const std::string trusted = PlantMarker(dir, "bin/Player");
    const std::string inShared = PlantMarker(dir, "tmp/player");
    ::chmod(PlantMarker(dir, "bin/group-writable").c_str(), 0775);
    const std::string otherCase = dir / "BIN/player";
    // The shared folder comes first on PATH and holds player, while bin holds Player. The lookup
    // of player must therefore pass over the first and not settle for the other spelling in the
    // second.
    const ScopedEnv path("PATH", shared + ":" + dir / "bin");
    for (const std::string& program : {inShared, dir / "bin/group-writable", otherCase})
        EXPECT_FALSE(ShellExecuteProgram(SystemStarter(), program, {})) << program;
    EXPECT_FALSE(IsTrustedProgram(inShared));
    // On PATH an untrusted program is passed over as missing.
    EXPECT_EQ(FindOnPath("player"), std::nullopt);
    EXPECT_EQ(FindOnPath("Player"), trusted);
    EXPECT_TRUE(IsTrustedProgram(trusted));
    EXPECT_TRUE(NoChildrenLeft());
    // No start in this test was meant to succeed, so none of the scripts may have left its mark.
    for (const std::string& program : {inShared, dir / "bin/group-writable", trusted})
        EXPECT_FALSE(std::filesystem::exists(program + ".ran")) << program;
}

TEST(Shell, AnotherUsersProgramIsNeverStarted) {
    if (const auto reason = testing_support::WhyNoOtherUser())
        GTEST_SKIP() << *reason;
    TempDir dir;
    const std::string theirs = PlantMarker(dir, "bin/theirs");
    // The file keeps mode 0755 and its place in our own folder, so only its owner can be the
    // reason for refusing it.
    ASSERT_TRUE(testing_support::GiveToOtherUser(theirs));
    const std::string shared = testing_support::MakeSharedFolder(dir.path(), "tmp");
    // Here the other user also owns the folder around the program, made inside the shared one.
    ASSERT_TRUE(testing_support::RunAsOtherUser("mkdir '" + shared + "/Player' && cp '" + theirs +
                                                "' '" + shared + "/Player/x'"));
    for (const std::string& program : {theirs, shared + "/Player/x"}) {
        EXPECT_FALSE(ShellExecuteProgram(SystemStarter(), program, {})) << program;
        EXPECT_FALSE(IsTrustedProgram(program)) << program;
    }
    EXPECT_TRUE(NoChildrenLeft());
}
