/*
 * Tests Registry, which keeps keys and values below HKEY_CURRENT_USER in a text file of the .reg
 * format. Many tests write through one object and then read through a new one or compare the
 * file's bytes, so a result must have reached the disk and not only memory. Others hand the reader
 * damaged text, or the writer values it cannot store, and check that the file is left as it was.
 * Writers take turns through a lock file beside the data file, which is why HKCU.reg.lock shows up
 * in the folder listings.
 */
#include "platform/Registry.h"

#include "ScopedEnv.h"
#include "hostile/Watchdog.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"
#include "util/TextCodec.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orbalon;
using testing_support::ReadWholeFile;
using testing_support::TempDir;

namespace {

// The leading backslash is optional: the same key is also reached without it, and the file stores
// the path without it.
constexpr const char* kOptionKey = "\\Software\\Vantrel\\Orbalon";

// The directory iterator gives entries in no fixed order, so the names are sorted before they are
// compared. Comparing the whole listing also catches a temporary file left behind by a write.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(Registry, FirstWriteMakesTheFolderAndAFileThatReadsBack) {
    TempDir dir;
    // Neither config nor config/orbalon exists yet, so the first write has to make both folders.
    const std::string file = dir / "config/orbalon/HKCU.reg";
    Registry registry(file);
    EXPECT_FALSE(registry.KeyExists(kOptionKey));
    ASSERT_TRUE(registry.SetValues(kOptionKey, {{"ShowMP3Info", 1u}, {"CloseWinAmpOnExit", 0u}}));
    // A second object writes to the same file and must carry over the values the first one stored.
    // The empty name stands for the default value of a key, which the file shows as @.
    ASSERT_TRUE(Registry(file).SetValues("Software\\Winamp", {{"", "C:\\Winamp \"x\""}}));

    // Backslashes and quotes in a string each get a backslash in front, so C:\Winamp "x" is stored
    // as C:\\Winamp \"x\". Numbers are written as eight hexadecimal digits.
    EXPECT_EQ(ReadWholeFile(file), "Windows Registry Editor Version 5.00\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\Vantrel\\Orbalon]\n"
                                   "\"ShowMP3Info\"=dword:00000001\n"
                                   "\"CloseWinAmpOnExit\"=dword:00000000\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\Winamp]\n"
                                   "@=\"C:\\\\Winamp \\\"x\\\"\"\n");
    struct stat st;
    ASSERT_EQ(::stat((dir / "config/orbalon").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the new folder is open to its
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FolderNames(dir / "config/orbalon"),
              (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));

    const Registry reread(file);
    EXPECT_EQ(reread.ReadDword(kOptionKey, "ShowMP3Info"), 1u);
    EXPECT_EQ(reread.ReadString("Software\\Winamp", ""), "C:\\Winamp \"x\"");
    // The object that wrote sees its own write.
    EXPECT_EQ(registry.ReadDword(kOptionKey, "CloseWinAmpOnExit"), 0u);
}

TEST(Registry, KeysAndNamesMatchWithoutCaseAndTypesDoNotMix) {
    TempDir dir;
    // Besides the letter case of the key and names, this text has CR LF line ends, a type word in
    // capitals and a number of one digit; the reader takes them all.
    const std::string file =
        dir.write("HKCU.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[hkey_current_user\\SOFTWARE\\Vantrel\\Orbalon]\r\n"
                              "\"showmp3info\"=DWORD:7\r\n"
                              "\"Name\"=\"Гудон\"\r\n");
    const Registry registry(file);
    for (const char* path : {"\\Software\\Vantrel\\Orbalon", "software\\vantrel\\orbalon",
                             "SOFTWARE\\VANTREL\\ORBALON\\"}) {
        EXPECT_TRUE(registry.KeyExists(path)) << path;
        EXPECT_EQ(registry.ReadDword(path, "ShowMP3Info"), 7u) << path;
        EXPECT_EQ(registry.ReadString(path, "NAME"), "Гудон") << path;
    }
    // A parent counts as existing although the file has no line of its own for it. Whole path
    // parts are compared, so Vantre, a mere beginning of a part, is not found.
    EXPECT_TRUE(registry.KeyExists("\\Software\\Vantrel"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Vantre"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Vantrel\\Orbalon\\Deeper"));
    // A value of the other type reads as nothing, just like a missing one; it is not converted.
    EXPECT_EQ(registry.ReadString(kOptionKey, "ShowMP3Info"), std::nullopt);
    EXPECT_EQ(registry.ReadDword(kOptionKey, "Name"), std::nullopt);
    EXPECT_EQ(registry.ReadDword(kOptionKey, "Missing"), std::nullopt);
    EXPECT_EQ(registry.ReadString(kOptionKey, ""), std::nullopt);
    EXPECT_EQ(registry.ReadString("\\Software\\Winamp", ""), std::nullopt);
}

TEST(Registry, AWriteKeepsEveryOtherKeyAndValue) {
    TempDir dir;
    // The text begins with a UTF-8 byte order mark, which must not make the header line unknown.
    const std::string file =
        dir.write("HKCU.reg", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Winamp]\n"
                              "@=\"/opt/player\"\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Vantrel\\Orbalon]\n"
                              "\"ShowMP3Info\"=dword:00000000\n"
                              "\"Other\"=\"kept\"\n");
    Registry registry(file);
    // The key and the first name differ from the file only in letter case, so they must change the
    // entries already there and not add second ones.
    ASSERT_TRUE(registry.SetValues("software\\vantrel\\orbalon",
                                   {{"SHOWMP3INFO", 1u}, {"CloseWinAmpOnExit", 0u}}));
    const Registry reread(file);
    EXPECT_EQ(reread.ReadString("Software\\Winamp", ""), "/opt/player");
    EXPECT_EQ(reread.ReadDword(kOptionKey, "ShowMP3Info"), 1u);
    EXPECT_EQ(reread.ReadDword(kOptionKey, "CloseWinAmpOnExit"), 0u);
    EXPECT_EQ(reread.ReadString(kOptionKey, "Other"), "kept");
    // A value set again keeps its first spelling; the file has one line per value.
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find("\"ShowMP3Info\"=dword:00000001\n"), std::string::npos);
    EXPECT_EQ(text.find("SHOWMP3INFO"), std::string::npos);
}

TEST(Registry, ADamagedFileReadsAsEmptyAndIsNeverOverwritten) {
    const std::string header = "Windows Registry Editor Version 5.00\n\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Vantrel\\Orbalon]\n";
    // Each text breaks a rule of the format, and one bad line is enough to refuse the whole file.
    // The last two with a length given hold nul bytes, which would end a plain literal early: the
    // ten bytes of the first are the quoted A, the equals sign, the quoted x, nul and y, and the
    // line end.
    const std::string damaged[] = {
        "not a registry file\n",
        "REGEDIT4\n\n" + key + "\"A\"=dword:00000001\n",
        header + "\"A\"=dword:00000001\n" + key, // a value before any key
        header + key + "\"A\"=hex:01,02\n",      // bytes that are text, written as a string
        header + key + "\"A\"=hex:cf,0a\n",      // a line break, which no string holds
        header + key + "\"A\"=hex:cf,e\n",
        header + key + "\"A\"=hex(2):cf\n",       // a type this program does not keep
        header + key + "\"A\"=\"\xC4\xF0\"\n",    // Windows-1251 text: the file is not UTF-8
        header + key + "\"A\"=dword:000000001\n", // nine digits
        header + key + "\"A\"=dword:\n",
        header + key + "\"A\"=dword:12g4\n",
        header + key + "\"A\"=\"C:\\Program Files\"\n", // a backslash not escaped
        header + key + "\"A\"=\"unterminated\n",
        header + key + "\"A\"=\"x\" trailing\n",
        header + key + "\"A\" = \"x\"\n",
        header + key + "A=1\n",
        header + key + "Ax\"=dword:7\n", // a name without its opening quote
        header + "[HKEY_LOCAL_MACHINE\\Software]\n",
        header + "[-HKEY_CURRENT_USER\\Software\\Vantrel]\n",
        header + "[HKEY_CURRENT_USER\\Software\\\\Vantrel]\n",
        header + "[HKEY_CURRENT_USER\\Software\n",
        header + key + std::string("\"A\"=\"x\0y\"\n", 10),
        // The same file as Windows' own editor writes it: UTF-16.
        std::string("\xFF\xFEW\0i\0n\0", 8),
    };
    TempDir dir;
    for (const std::string& text : damaged) {
        const std::string file = dir.write("HKCU.reg", text);
        Registry registry(file);
        EXPECT_FALSE(registry.KeyExists("Software")) << text;
        // A write rebuilds the file from what was read, so writing after a failed read would wipe
        // out whatever the user still has in there. It must fail and leave the bytes as they are.
        EXPECT_FALSE(registry.SetValues(kOptionKey, {{"ShowMP3Info", 1u}})) << text;
        EXPECT_EQ(ReadWholeFile(file), text);
        EXPECT_FALSE(ParseRegistryText(text)) << text;
    }
    // The refused writes still made the lock file, but nothing else.
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
}

TEST(Registry, TextRoundTripsThroughFormatAndParse) {
    // The names hold the characters that have a meaning in the format: brackets, quotes,
    // backslashes. A value named @ must stay apart from the default value, whose name is empty,
    // and a key without values must not get lost.
    const RegistryContents contents = {
        {"Software\\Winamp", {{"", "/opt/win amp"}}},
        {"Software\\[Odd] \"names\"\\Ключ]", {{"a\\b\"c", 0xFFFFFFFFu}, {"@", "\\\\\""}}},
        {"Software\\Empty", {}},
    };
    EXPECT_EQ(ParseRegistryText(FormatRegistryText(contents)), contents);
    // Blank text is an empty registry and not a damaged one: the parser gives empty contents here,
    // where damage gives nothing at all.
    for (const char* blank : {"", "\n\n", " \r\n"})
        EXPECT_EQ(ParseRegistryText(blank), RegistryContents{});
}

TEST(Registry, RefusesWhatItCannotStore) {
    TempDir dir;
    const std::string file = dir / "HKCU.reg";
    Registry registry(file);
    // An empty path or a lone backslash names no key, and a doubled backslash leaves an empty part
    // between. A line break would split the entry over two lines of the file. The length 4 keeps
    // the nul at the end of the last string.
    const struct {
        const char* key;
        std::vector<RegistryValue> values;
    } cases[] = {
        {"", {{"A", 1u}}},
        {"\\", {{"A", 1u}}},
        {"Software\\\\Vantrel", {{"A", 1u}}},
        {"Software\nVantrel", {{"A", 1u}}},
        {"Software", {{"A\nB", 1u}}},
        {"Software", {{"A", "line\r\nbreak"}}},
        {"Software", {{"A", std::string("nul\0", 4)}}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(registry.SetValues(c.key, c.values)) << c.key;
    // The refusals come before anything is written, so no data file appears.
    EXPECT_FALSE(std::filesystem::exists(file));
    // No file name at all, as when the user has no home folder.
    for (const char* noName : {"", "/"})
        EXPECT_FALSE(Registry(noName).SetValues(kOptionKey, {{"ShowMP3Info", 1u}})) << noName;
}

TEST(Registry, AFolderThatCannotBeWrittenGivesFalse) {
    TempDir dir;
    dir.write("plainfile", "");
    dir.mkdir("HKCU.reg");
    // The first path needs a folder where a plain file stands; the second has a folder where the
    // data file should go.
    for (const std::string& file : {dir / "plainfile/orbalon/HKCU.reg", dir / "HKCU.reg"}) {
        Registry registry(file);
        EXPECT_FALSE(registry.SetValues(kOptionKey, {{"ShowMP3Info", 1u}})) << file;
    }
    // Only the second case got as far as making a lock file, and its failed write left no
    // temporary file.
    EXPECT_EQ(FolderNames(dir.path()),
              (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock", "plainfile"}));
}

TEST(Registry, AReadOnlyFolderGivesFalse) {
    // Permissions do not bind the superuser: the test runs as the other user instead.
    if (::geteuid() == 0) {
        if (const auto reason = testing_support::WhyNoOtherUser())
            GTEST_SKIP() << *reason;
        // The checks below are made in that other run, so this one returns after passing on its
        // result.
        EXPECT_TRUE(testing_support::RunThisTestAsOtherUser());
        return;
    }
    TempDir dir;
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    const std::string locked = dir.mkdir("locked");
    ::chmod(locked.c_str(), 0500);
    EXPECT_FALSE(Registry(locked + "/HKCU.reg").SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));
}

TEST(Registry, WritersInSeveralProcessesLoseNothing) {
    TempDir dir;
    const std::string file = dir / "orbalon/HKCU.reg";
    constexpr int kProcesses = 6, kKeysEach = 5;
    std::vector<pid_t> children;
    // A write reads the whole file, changes it and replaces it. If two processes did so from the
    // same starting contents, the later one would drop the key of the earlier, so the 6 times 5
    // keys all survive only if reading and replacing happen under one lock.
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child leaves through _exit, so it does not go on with the parent's test run or
            // destroy its copy of dir.
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k) {
                Registry registry(file);
                const std::string key =
                    "Software\\P" + std::to_string(p) + "\\K" + std::to_string(k);
                // SetValues stands before the && so that it is called even after an earlier
                // failure. The number is different for each key: process 2 with key 3 stores 203.
                ok = registry.SetValues(key, {{"N", std::uint32_t(p * 100 + k)}}) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that was ended by a signal counts as failed too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto contents = ParseRegistryText(ReadWholeFile(file));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->size(), std::size_t(kProcesses * kKeysEach));
    const Registry registry(file);
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(registry.ReadDword(
                          "software\\p" + std::to_string(p) + "\\k" + std::to_string(k), "n"),
                      std::uint32_t(p * 100 + k));
    EXPECT_EQ(FolderNames(dir / "orbalon"),
              (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
}

TEST(Registry, FileLivesInTheUsersConfigurationFolder) {
    // XDG_CONFIG_HOME counts only when it holds an absolute path; unset, empty or relative, it
    // gives way to .config below HOME.
    const struct {
        std::optional<std::string> configHome;
        std::string expected;
    } cases[] = {
        {"/xdg/config", "/xdg/config/orbalon/HKCU.reg"},
        {std::nullopt, "/home/someone/.config/orbalon/HKCU.reg"},
        {"", "/home/someone/.config/orbalon/HKCU.reg"},
        {"relative/config", "/home/someone/.config/orbalon/HKCU.reg"},
    };
    const ScopedEnv home("HOME", "/home/someone");
    for (const auto& c : cases) {
        // Made inside the loop, so the variable is restored before the next case sets it.
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(RegistryFilePath(), c.expected) << c.configHome.value_or("(unset)");
    }
}

TEST(Registry, BytesThatAreNotUtf8AreKeptExactlyAndTheFileStaysUtf8) {
    TempDir dir;
    const std::string file = dir / "HKCU.reg";
    // A player folder named on a Windows-1251 system: "Плеер" in that code page.
    const std::string folder = "/tmp/\xCF\xEB\xE5\xE5\xF0";
    ASSERT_TRUE(Registry(file).SetValues("Software\\Other", {{"Name", "Другая программа"}}));
    ASSERT_TRUE(Registry(file).SetValues("Software\\Winamp", {{"", folder}}));
    // This write concerns another key, but it has to read the odd bytes back from the file and
    // write them out again unchanged.
    ASSERT_TRUE(Registry(file).SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));

    const std::string text = ReadWholeFile(file);
    EXPECT_TRUE(IsValidUtf8(text)) << text;
    // A string that is not UTF-8 is stored as its bytes in hexadecimal: 2f is the slash, and cf is
    // the first letter of the folder's name.
    EXPECT_NE(text.find("@=hex:2f,74,6d,70,2f,cf,eb,e5,e5,f0\n"), std::string::npos) << text;
    const Registry reread(file);
    EXPECT_EQ(reread.ReadString("Software\\Winamp", ""), folder);
    EXPECT_EQ(reread.ReadString("Software\\Other", "Name"), "Другая программа");
    EXPECT_EQ(reread.ReadDword(kOptionKey, "ShowMP3Info"), 1u);
}

TEST(Registry, NamesAndKeysThatAreNotUtf8CannotBeStored) {
    TempDir dir;
    Registry registry(dir / "HKCU.reg");
    // Only the data of a value has the hexadecimal form. Keys and names have none, so the same
    // byte is refused in them and accepted as data in the last line.
    EXPECT_FALSE(registry.SetValues("Software\\\xCF", {{"A", 1u}}));
    EXPECT_FALSE(registry.SetValues(kOptionKey, {{"\xCF", 1u}}));
    EXPECT_TRUE(registry.SetValues(kOptionKey, {{"A", "\xCF"}}));
}

TEST(Registry, AHeldLockIsWaitedForOnlyABriefTime) {
    TempDir dir;
    const std::string file = dir.write("HKCU.reg", "Windows Registry Editor Version 5.00\n");
    // Another writer stopped between locking and renaming holds the lock for good.
    const int holder = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    // The lock of flock belongs to the opened file and not to the process, so this descriptor
    // blocks the one SetValues opens although both are in the same process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    {
        // The write must give up by itself and return false; the 60 seconds are there for one that
        // never returns.
        const hostile::Watchdog watchdog("a write under a held lock", std::chrono::seconds(60));
        EXPECT_FALSE(Registry(file).SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));
    }
    EXPECT_EQ(ReadWholeFile(file), "Windows Registry Editor Version 5.00\n");
    ::close(holder);
    // Closing the descriptor released the lock. The lock file itself remains, and its mere
    // presence must not block a write.
    EXPECT_TRUE(Registry(file).SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));
}

TEST(Registry, AFileThatIsALinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    const std::string target = dir.write("dotfiles/orbalon/HKCU.reg",
                                         "Windows Registry Editor Version 5.00\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"kept\"\n");
    dir.mkdir("config/orbalon");
    const std::string file = dir / "config/orbalon/HKCU.reg";
    // A relative link through a second link, as dotfile managers make them.
    ASSERT_EQ(::symlink("dotfiles/orbalon/HKCU.reg", (dir / "middle.reg").c_str()), 0);
    // A relative link is resolved from the folder it lies in: two steps up from config/orbalon is
    // the temporary folder, where middle.reg leads on to the target.
    ASSERT_EQ(::symlink("../../middle.reg", file.c_str()), 0);

    ASSERT_TRUE(Registry(file).SetValues(kOptionKey, {{"ShowMP3Info", 1u}}));
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. A new file renamed onto the
    // link's name would have replaced it and left the target with the old contents.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat((dir / "middle.reg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const Registry reread(target);
    EXPECT_EQ(reread.ReadDword(kOptionKey, "ShowMP3Info"), 1u);
    EXPECT_EQ(reread.ReadString("Software\\Other", "A"), "kept");
    // Neither a lock file nor a temporary one stays beside the target.
    EXPECT_EQ(FolderNames(dir / "dotfiles/orbalon"), (std::vector<std::string>{"HKCU.reg"}));
}
