#include "support/OtherUser.h"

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
    if (child == 0) {
        ::execl(kSetpriv, kSetpriv, uid.c_str(), gid.c_str(), "--clear-groups", "/bin/sh", "-c",
                script.c_str(), static_cast<char*>(nullptr));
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
    if (::chmod(parent.c_str(), 0755) != 0 || ::mkdir(folder.c_str(), 0777) != 0 ||
        ::chmod(folder.c_str(), 01777) != 0)
        throw std::runtime_error("cannot make the shared folder " + folder);
    return folder;
}

} // namespace testing_support
