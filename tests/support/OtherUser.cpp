/*
 * Lets a test act as a second local user by forking and turning the child into setpriv, which
 * takes on nobody's user and group ids and then starts either an sh script or this test program
 * again for one test. Both runners wait for their child and report success only for exit status 0.
 * WhyNoOtherUser belongs before them, because without root they merely return false and the reason
 * is lost.
 */
#include "support/OtherUser.h"

#include "support/TempDir.h"

#include <climits>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr const char* kOtherUser = "nobody";
constexpr const char* kSetpriv = "/usr/bin/setpriv";

} // namespace

std::optional<std::string> WhyNoOtherUser() {
    if (::geteuid() != 0)
        return "acting as a second local user needs root (setpriv); run the tests as root";
    if (::access(kSetpriv, X_OK) != 0)
        return std::string(kSetpriv) + " is missing";
    if (::getpwnam(kOtherUser) == nullptr)
        return std::string("there is no user \"") + kOtherUser + "\"";
    return std::nullopt;
}

bool RunAsOtherUser(const std::string& script) {
    const passwd* user = ::getpwnam(kOtherUser);
    if (user == nullptr)
        return false;
    const std::string uid = "--reuid=" + std::to_string(user->pw_uid);
    const std::string gid = "--regid=" + std::to_string(user->pw_gid);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The child leaves by _exit when setpriv cannot be started, so that it neither runs the
    // parent's exit handlers nor flushes its copied output buffers; the parent sees 127 as a
    // failure.
    if (child == 0) {
        ::execl(kSetpriv, kSetpriv, uid.c_str(), gid.c_str(), "--clear-groups", "/bin/sh", "-c",
                script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunThisTestAsOtherUser() {
    const passwd* user = ::getpwnam(kOtherUser);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char program[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for it.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (user == nullptr || test == nullptr || length <= 0)
        return false;
    program[length] = '\0';
    // Lives until after waitpid, so the child has ended before the folder is removed.
    const TempDir theirs;
    if (!GiveToOtherUser(theirs.path()) || ::chmod(theirs.path().c_str(), 0700) != 0)
        return false;
    const std::string uid = "--reuid=" + std::to_string(user->pw_uid);
    const std::string gid = "--regid=" + std::to_string(user->pw_gid);
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setenv(kTempRootVariable, theirs.path().c_str(), 1);
        ::execl(kSetpriv, kSetpriv, uid.c_str(), gid.c_str(), "--clear-groups", program,
                filter.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool GiveToOtherUser(const std::string& path) {
    const passwd* user = ::getpwnam(kOtherUser);
    return user != nullptr && ::chown(path.c_str(), user->pw_uid, user->pw_gid) == 0;
}

std::string MakeSharedFolder(const std::string& parent, const std::string& name) {
    const std::string folder = parent + "/" + name;
    // The umask cuts the mode given to mkdir (022 turns 0777 into 0755), hence the second chmod,
    // which also sets the sticky bit. A folder that already exists makes mkdir fail and throws.
    if (::chmod(parent.c_str(), 0755) != 0 || ::mkdir(folder.c_str(), 0777) != 0 ||
        ::chmod(folder.c_str(), 01777) != 0)
        throw std::runtime_error("cannot make the shared folder " + folder);
    return folder;
}

} // namespace testing_support
