/*
 * Sets up what the window tests run against: a temporary runtime folder, a window that records its
 * messages, and socket files bound by hand. The folder has to come first, because the place of
 * every socket file follows from XDG_RUNTIME_DIR. A RecordingWindow's handler and the test share
 * the recorded messages, the reply and the answer limit, so both sides take the same mutex.
 */
#include "WindowTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

PrivateRuntimeDir::PrivateRuntimeDir() {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // unset variable leaves previous_ empty, which differs from one set to an empty string.
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
        previous_ = previous;
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
}

PrivateRuntimeDir::~PrivateRuntimeDir() {
    if (previous_)
        ::setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// The handler uses the other members through this. window_ is declared last, so they exist before
// the first message can arrive and outlive the window.
RecordingWindow::RecordingWindow(std::string className)
    : window_(orbalon::MessageWindow::Create(std::move(className),
                                             [this](const orbalon::WindowMessage& message) {
                                                 const std::lock_guard lock(mutex_);
                                                 received_.push_back(message);
                                                 // The message is already stored when this is
                                                 // checked: with a limit of 2 the third makes the
                                                 // size 3 and is recorded but not answered.
                                                 if (answered_ && received_.size() > *answered_)
                                                     throw std::runtime_error("no answer");
                                                 return reply_;
                                             })) {}

void RecordingWindow::answerOnly(std::optional<std::size_t> count) {
    const std::lock_guard lock(mutex_);
    // The limit counts from the window's first message, not from this call.
    answered_ = count;
}

void RecordingWindow::setReply(std::int32_t reply) {
    const std::lock_guard lock(mutex_);
    reply_ = reply;
}

std::vector<orbalon::WindowMessage> RecordingWindow::received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

namespace {

sockaddr_un SocketFileAddress(const std::string& className) {
    const std::string directory = orbalon::WindowDirectory();
    std::filesystem::create_directories(directory);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
    const std::string path = directory + "/" + className;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, since the path needs one more byte for its terminator.
    if (path.size() >= sizeof(address.sun_path))
        throw std::runtime_error("socket path too long for a test: " + path);
    path.copy(address.sun_path, path.size());
    return address;
}

} // namespace

RawSocketFile::RawSocketFile(const std::string& className, bool listening) {
    const sockaddr_un address = SocketFileAddress(className);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // listen runs only after a successful bind. On failure the descriptor is closed here, as the
    // destructor will not run.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        (listening && ::listen(fd_, 1) != 0)) {
        ::close(fd_);
        throw std::runtime_error(std::string("cannot bind ") + address.sun_path);
    }
}

RawSocketFile::~RawSocketFile() {
    ::close(fd_);
}

void MakeStaleSocketFile(const std::string& className) {
    // The object dies at the closing brace; closing a Unix socket does not remove its file.
    RawSocketFile stale(className, false);
}

} // namespace testing_support
