#include "platform/WindowMessages.h"

#include "platform/Descriptors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orbalon {

namespace {

using Clock = std::chrono::steady_clock;

// Connections being read at once. One more drops the oldest that has sent nothing, so that
// clients that connect and stay silent can never lock the others out.
constexpr std::size_t kMaxOpenConnections = 64;
// A sender writes its request right after connecting; one that has not within this time is
// dropped.
constexpr std::chrono::seconds kRequestPatience{1};
// How long the listener stops accepting when the process has no descriptor left.
constexpr std::chrono::milliseconds kAcceptPause{100};
// Waking a core that sleeps takes tens of microseconds (about 35 where cores are virtual), longer
// than a window mostly takes to answer and a sender to send its next message: a sender looks for
// the reply this long before it sleeps, and a window for the next message after the last.
constexpr std::chrono::microseconds kReplyLook{100};
constexpr std::chrono::microseconds kNextMessageLook{100};

// Holds an exclusive lock on the window directory, so that making and removing windows of one
// class never interleave between processes.
class DirectoryLock {
public:
    explicit DirectoryLock(int dirFd) : dirFd_(dirFd) {
        while (::flock(dirFd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~DirectoryLock() { ::flock(dirFd_, LOCK_UN); }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int dirFd_;
};

template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

bool IsAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The window directory, open, with the path it was opened by and the file system it is on.
struct WindowFolder {
    std::string path;
    UniqueFd fd;
    dev_t device = 0;
};

std::optional<WindowFolder> OpenWindowDirectory(bool create) {
    std::string path = WindowDirectory();
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // O_NOFOLLOW: a link planted in place of the directory is refused, not followed.
    UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts {};
    if (!dir || ::fstat(dir.get(), &facts) != 0 ||
        !IsPrivateWindowDirectory(facts.st_mode, facts.st_uid, ::geteuid()))
        return std::nullopt;
    return WindowFolder{std::move(path), std::move(dir), facts.st_dev};
}

// A socket file opened as a path only: connecting through it reaches exactly this file, even if
// another window takes the name meanwhile.
struct SocketFile {
    UniqueFd pathFd;
    HWND handle = 0;
};

std::optional<SocketFile> OpenSocketFile(int dirFd, const char* name) {
    UniqueFd pathFd(::openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat facts {};
    if (!pathFd || ::fstat(pathFd.get(), &facts) != 0 || !S_ISSOCK(facts.st_mode) ||
        facts.st_ino == 0)
        return std::nullopt;
    return SocketFile{std::move(pathFd), static_cast<HWND>(facts.st_ino)};
}

// The entry of the window directory whose socket file is window, found by looking at each.
std::optional<SocketFile> ScanForSocketFile(int dirFd, HWND window) {
    FolderHandle listing = FolderHandle::ListingOf(dirFd);
    std::optional<SocketFile> found;
    while (const dirent* entry = listing.next()) {
        struct stat facts {};
        if (::fstatat(dirFd, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0 ||
            facts.st_ino != window)
            continue;
        found = OpenSocketFile(dirFd, entry->d_name);
        if (found && found->handle == window)
            break;
        found.reset();
    }
    return found;
}

// The class name under which a handle was last seen. Only a hint that spares looking through
// the directory for every message: the file found under it must still be the handle's.
class LastSeenWindow {
public:
    static void Remember(HWND window, std::string_view className) {
        const std::lock_guard lock(mutex_);
        window_ = window;
        className_ = className;
    }
    static std::optional<std::string> NameOf(HWND window) {
        const std::lock_guard lock(mutex_);
        return window == window_ ? std::optional(className_) : std::nullopt;
    }

private:
    static inline std::mutex mutex_;
    static inline HWND window_ = 0;
    static inline std::string className_;
};

std::optional<SocketFile> FindSocketFile(int dirFd, HWND window) {
    if (const auto name = LastSeenWindow::NameOf(window)) {
        auto file = OpenSocketFile(dirFd, name->c_str());
        if (file && file->handle == window)
            return file;
    }
    return ScanForSocketFile(dirFd, window);
}

std::optional<sockaddr_un> AddressOf(std::string_view path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return std::nullopt;
    path.copy(address.sun_path, path.size());
    return address;
}

// Socket addresses hold about a hundred bytes, too few for a long directory and class name. The
// process's own descriptor of the folder or the file always fits, and reaches exactly that folder
// or file whatever its name has come to name.
std::optional<sockaddr_un> ProcFdAddress(int fd, std::string_view below = {}) {
    return AddressOf("/proc/self/fd/" + std::to_string(fd) + std::string(below));
}

UniqueFd NewStreamSocket(int extraFlags) {
    return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | extraFlags, 0));
}

// 0 once connected, otherwise the reason (EAGAIN on a non-blocking socket: the window's queue is
// full).
int ConnectError(int socketFd, const sockaddr_un& address) {
    const int result = RetryOnInterrupt([&] {
        return ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    });
    return result == 0 ? 0 : errno;
}

// A window listens when it takes a connection; one whose queue is full is busy, not gone.
bool IsListening(int pathFd) {
    const auto address = ProcFdAddress(pathFd);
    const UniqueFd probe = address ? NewStreamSocket(SOCK_NONBLOCK) : UniqueFd();
    if (!probe)
        return false;
    const int error = ConnectError(probe.get(), *address);
    return error == 0 || error == EAGAIN;
}

class Deadline {
public:
    explicit Deadline(Clock::duration budget) : end_(Clock::now() + budget) {}

    Clock::time_point end() const { return end_; }

    // Limits a blocking connect (SO_SNDTIMEO bounds it) to the time that is left.
    bool LimitConnect(int socketFd) const {
        const auto left = Left<std::chrono::microseconds>();
        if (left.count() <= 0)
            return false;
        const timeval limit{static_cast<time_t>(left.count() / 1'000'000),
                            static_cast<suseconds_t>(left.count() % 1'000'000)};
        return ::setsockopt(socketFd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) == 0;
    }

    // Waits until the socket is ready for events; false once the time is up.
    bool WaitFor(int socketFd, short events) const {
        const auto left = Left<std::chrono::nanoseconds>();
        if (left.count() <= 0)
            return false;
        pollfd watched{socketFd, events, 0};
        const timespec limit{static_cast<time_t>(left.count() / 1'000'000'000),
                             static_cast<long>(left.count() % 1'000'000'000)};
        const int ready = ::ppoll(&watched, 1, &limit, nullptr);
        return ready > 0 || (ready < 0 && errno == EINTR);
    }

private:
    template <typename Unit> Unit Left() const {
        return std::chrono::duration_cast<Unit>(end_ - Clock::now());
    }

    Clock::time_point end_;
};

// 0 once connected, otherwise the reason. The socket is non-blocking; a window whose queue is
// full is waited for in a blocking connect, as long as the deadline allows.
int ConnectWithin(int socketFd, const sockaddr_un& address, const Deadline& deadline) {
    const int error = ConnectError(socketFd, address);
    if (error != EAGAIN)
        return error;
    int nonBlocking = 0;
    if (!deadline.LimitConnect(socketFd) || ::ioctl(socketFd, FIONBIO, &nonBlocking) != 0)
        return ETIMEDOUT;
    return ConnectError(socketFd, address);
}

UniqueFd ConnectedSocket(const std::optional<sockaddr_un>& address, const Deadline& deadline) {
    UniqueFd connection = address ? NewStreamSocket(SOCK_NONBLOCK) : UniqueFd();
    if (!connection || ConnectWithin(connection.get(), *address, deadline) != 0)
        return {};
    return connection;
}

// The name still names the handle's socket file, on the window directory's file system.
bool StillNames(const std::string& path, dev_t device, HWND window) {
    struct stat facts {};
    return ::fstatat(AT_FDCWD, path.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISSOCK(facts.st_mode) && facts.st_dev == device && facts.st_ino == window;
}

// Connects by the socket file's own path when it fits an address, which spares the lookup
// through /proc. The connection counts only if the name still names the handle's file after it
// was made: the name can only have led elsewhere meanwhile if that file went and came back, which
// no window does (a window only ever moves a new socket into place). Empty when the path is too
// long or the name does not lead to the handle's window.
UniqueFd ConnectByName(const WindowFolder& dir, const std::string& className, HWND window,
                       const Deadline& deadline) {
    const std::string path = dir.path + "/" + className;
    UniqueFd connection = ConnectedSocket(AddressOf(path), deadline);
    if (!connection || !StillNames(path, dir.device, window))
        return {};
    return connection;
}

// Connects to the socket file whose inode is window, and to no other: by the class name it was
// last seen under, or else through the file's own descriptor, found by that name or by looking
// through the directory.
UniqueFd ConnectToWindow(const WindowFolder& dir, HWND window, const Deadline& deadline) {
    if (const auto name = LastSeenWindow::NameOf(window)) {
        if (UniqueFd connection = ConnectByName(dir, *name, window, deadline))
            return connection;
    }
    const auto file = FindSocketFile(dir.fd.get(), window);
    return file ? ConnectedSocket(ProcFdAddress(file->pathFd.get()), deadline) : UniqueFd();
}

// Sends everything; the socket does not block, the deadline bounds each wait for room.
bool SendAll(int socketFd, std::string_view bytes, const Deadline& deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = RetryOnInterrupt([&] {
            return ::send(socketFd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        });
        if (sent > 0)
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        else if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
                 !deadline.WaitFor(socketFd, POLLOUT))
            return false;
    }
    return true;
}

// The reply, or nothing when the window closed the connection or the time ran out first. The
// sender looks for it for a moment before it sleeps, letting others on its core run meanwhile,
// the window among them.
std::optional<std::int32_t> ReceiveReply(int socketFd, const Deadline& deadline) {
    std::array<char, kReplySize> reply{};
    const auto lookUntil = std::min(Clock::now() + kReplyLook, deadline.end());
    for (std::size_t got = 0; got < reply.size();) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::recv(socketFd, reply.data() + got, reply.size() - got, MSG_DONTWAIT); });
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return std::nullopt;
        else if (Clock::now() < lookUntil)
            ::sched_yield();
        else if (!deadline.WaitFor(socketFd, POLLIN))
            return std::nullopt;
    }
    return ParseReply(std::string_view(reply.data(), reply.size()));
}

// The message as it travels: WM_COPYDATA takes its record from the address in lParam.
std::optional<WindowMessage> MessageToSend(std::uint32_t msg, std::uint64_t wParam,
                                           std::int64_t lParam) {
    if (msg != WM_COPYDATA)
        return WindowMessage{msg, wParam, lParam, 0, {}};
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (record == nullptr || record->cbData > kMaxCopyDataBytes ||
        (record->lpData == nullptr && record->cbData != 0))
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(record->lpData);
    return WindowMessage{msg, wParam, 0, record->dwData, std::string(bytes, record->cbData)};
}

} // namespace

std::string WindowDirectory() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolutePath(runtimeDir))
        return std::string(runtimeDir) + "/orbalon-windows";
    return "/tmp/orbalon-windows-" + std::to_string(::geteuid());
}

HWND FindWindowA(std::string_view className) {
    if (!IsValidWindowClassName(className))
        return 0;
    const auto dir = OpenWindowDirectory(false);
    if (!dir)
        return 0;
    const auto file = OpenSocketFile(dir->fd.get(), std::string(className).c_str());
    if (!file || !IsListening(file->pathFd.get()))
        return 0;
    LastSeenWindow::Remember(file->handle, className);
    return file->handle;
}

std::int32_t SendMessageA(HWND window, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                          std::chrono::milliseconds replyTimeout) {
    return SendMessageTimeout(window, msg, wParam, lParam, replyTimeout).value_or(0);
}

std::optional<std::int32_t> SendMessageTimeout(HWND window, std::uint32_t msg, std::uint64_t wParam,
                                               std::int64_t lParam,
                                               std::chrono::milliseconds timeout) {
    if (window == 0)
        return std::nullopt;
    const auto message = MessageToSend(msg, wParam, lParam);
    const auto request = message ? EncodeRequest(*message) : std::nullopt;
    if (!request)
        return std::nullopt;
    const Deadline deadline(timeout);
    const auto dir = OpenWindowDirectory(false);
    const UniqueFd connection = dir ? ConnectToWindow(*dir, window, deadline) : UniqueFd();
    if (!connection || !SendAll(connection.get(), *request, deadline))
        return std::nullopt;
    return ReceiveReply(connection.get(), deadline);
}

// The listening side: one thread that polls the listening socket and every open connection, so
// that a client that connects and sends nothing delays nobody else.
struct MessageWindow::Listener {
    struct Connection {
        UniqueFd fd;
        std::string received;
        std::optional<RequestHeader> header;
        Clock::time_point deadline;
        bool finished = false;
    };

    std::string className;
    Handler handler;
    UniqueFd dir;
    UniqueFd listening;
    UniqueFd wake;
    HWND handle = 0;
    uid_t ownUid = ::geteuid();
    std::vector<Connection> connections;
    // The wake event, the listening socket (-1 while accepting pauses), then each connection in
    // turn; made again only when the connections change.
    std::vector<pollfd> watched;
    Clock::time_point lookUntil;
    Clock::time_point acceptPausedUntil;
    std::thread thread;

    bool Bind();
    void Run();
    void Stop();
    void RemoveOwnSocketFile();

    void WatchConnections();
    int PollReady();
    void ServeReady();
    int PollTimeoutMs() const;
    bool MayAccept() const;
    bool AcceptOne();
    void DropOldestIfFull();
    void ReadFrom(Connection& connection);
    void Answer(Connection& connection, const WindowMessage& message);
    bool DropFinishedAndExpired();
};

namespace {

// A name in the window directory that only this process uses, for the moment between binding
// the new socket and moving it into place.
std::string PendingSocketName() {
    static std::atomic<unsigned> counter{0};
    return ".orbalon-new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A name is free for a new window when nothing is there or only a stale socket file. A live
// window keeps it, and so does anything that is not a socket, which no window put there.
bool NameIsFree(int dirFd, const char* name) {
    if (const auto existing = OpenSocketFile(dirFd, name))
        return !IsListening(existing->pathFd.get());
    struct stat facts {};
    return ::fstatat(dirFd, name, &facts, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

} // namespace

// Binds under a private name and renames the socket into place under the directory lock: a
// stale file of the class is replaced in one step, and of two processes starting at once the
// second finds the first one's window live.
bool MessageWindow::Listener::Bind() {
    const std::string pending = PendingSocketName();
    const auto address = ProcFdAddress(dir.get(), "/" + pending);
    if (!address || ::bind(listening.get(), reinterpret_cast<const sockaddr*>(&*address),
                           sizeof(*address)) != 0)
        return false;
    if (::listen(listening.get(), SOMAXCONN) == 0) {
        const DirectoryLock lock(dir.get());
        if (NameIsFree(dir.get(), className.c_str()) &&
            ::renameat(dir.get(), pending.c_str(), dir.get(), className.c_str()) == 0) {
            const auto placed = OpenSocketFile(dir.get(), className.c_str());
            handle = placed ? placed->handle : 0;
            return handle != 0;
        }
    }
    ::unlinkat(dir.get(), pending.c_str(), 0);
    return false;
}

void MessageWindow::Listener::RemoveOwnSocketFile() {
    const DirectoryLock lock(dir.get());
    const auto file = OpenSocketFile(dir.get(), className.c_str());
    if (file && file->handle == handle)
        ::unlinkat(dir.get(), className.c_str(), 0);
}

void MessageWindow::Listener::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake.get(), &one, sizeof(one));
    thread.join();
}

bool MessageWindow::Listener::MayAccept() const {
    return Clock::now() >= acceptPausedUntil;
}

// The oldest connection that has sent nothing yet, else the oldest of all, makes room.
void MessageWindow::Listener::DropOldestIfFull() {
    std::vector<Connection*> open;
    for (Connection& connection : connections) {
        if (!connection.finished)
            open.push_back(&connection);
    }
    if (open.size() <= kMaxOpenConnections)
        return;
    const auto silent = std::find_if(open.begin(), open.end(), [](const Connection* connection) {
        return connection->received.empty();
    });
    (silent != open.end() ? *silent : open.front())->finished = true;
}

void MessageWindow::Listener::WatchConnections() {
    watched.resize(2);
    for (const Connection& connection : connections)
        watched.push_back({connection.fd.get(), POLLIN, 0});
}

int MessageWindow::Listener::PollTimeoutMs() const {
    std::optional<Clock::time_point> next;
    if (Clock::now() < acceptPausedUntil)
        next = acceptPausedUntil;
    for (const Connection& connection : connections)
        next = next ? std::min(*next, connection.deadline) : connection.deadline;
    if (!next)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Waits until something is ready, except while messages keep coming: they mostly come in runs (a
// window is found, then asked; a queue goes out track by track), so after each the listener looks
// for the next for a moment without sleeping, letting others on its core run meanwhile.
int MessageWindow::Listener::PollReady() {
    watched[1].fd = MayAccept() ? listening.get() : -1;
    const bool looking = Clock::now() < lookUntil;
    const int ready = ::poll(watched.data(), watched.size(), looking ? 0 : PollTimeoutMs());
    if (ready > 0)
        lookUntil = Clock::now() + kNextMessageLook;
    else if (ready == 0 && looking)
        ::sched_yield();
    return ready;
}

void MessageWindow::Listener::ServeReady() {
    for (std::size_t i = 0; i + 2 < watched.size(); ++i) {
        if (watched[i + 2].revents != 0)
            ReadFrom(connections[i]);
    }
    const bool added = watched[1].revents != 0 && AcceptOne();
    if (DropFinishedAndExpired() || added)
        WatchConnections();
}

void MessageWindow::Listener::Run() {
    watched = {{wake.get(), POLLIN, 0}, {listening.get(), POLLIN, 0}};
    for (;;) {
        const int ready = PollReady();
        if (ready < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        if (ready >= 0)
            ServeReady();
    }
}

// One per round: poll tells again at once when more are waiting. True when the connection is
// left to be read on.
bool MessageWindow::Listener::AcceptOne() {
    UniqueFd peer(RetryOnInterrupt([this] {
        return ::accept4(listening.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    }));
    if (!peer) {
        if (errno == EMFILE || errno == ENFILE)
            acceptPausedUntil = Clock::now() + kAcceptPause;
        return false;
    }
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        !IsTrustedPeer(credentials.uid, ownUid))
        return false;
    Connection connection{std::move(peer), {}, std::nullopt, Clock::now() + kRequestPatience};
    // A sender writes its request right after connecting; most often it is there already, and
    // answered at once the connection never joins those watched.
    ReadFrom(connection);
    if (connection.finished)
        return false;
    connections.push_back(std::move(connection));
    DropOldestIfFull();
    return true;
}

// Reads what has arrived; a complete request is answered, a malformed one dropped unanswered.
void MessageWindow::Listener::ReadFrom(Connection& connection) {
    const std::size_t wanted =
        kRequestHeaderSize + (connection.header ? connection.header->cbData : 0);
    const std::size_t had = connection.received.size();
    connection.received.resize(wanted);
    const ssize_t n = RetryOnInterrupt([&] {
        return ::recv(connection.fd.get(), connection.received.data() + had, wanted - had, 0);
    });
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        connection.received.resize(had);
        return;
    }
    if (n <= 0) {
        connection.finished = true;
        return;
    }
    connection.received.resize(had + static_cast<std::size_t>(n));
    if (!connection.header && connection.received.size() == kRequestHeaderSize) {
        connection.header = ParseRequestHeader(connection.received);
        if (!connection.header) {
            connection.finished = true;
            return;
        }
    }
    if (connection.header &&
        connection.received.size() == kRequestHeaderSize + connection.header->cbData) {
        if (const auto message = ParseRequest(connection.received))
            Answer(connection, *message);
        connection.finished = true;
    }
}

void MessageWindow::Listener::Answer(Connection& connection, const WindowMessage& message) {
    std::int32_t result = 0;
    try {
        result = handler(message);
    } catch (...) {
        return; // the sender sees the connection close and gets 0
    }
    const std::string reply = EncodeReply(result);
    // A fresh connection's buffer always takes four bytes; a sender that left is no concern.
    [[maybe_unused]] const ssize_t sent =
        ::send(connection.fd.get(), reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// True when any went.
bool MessageWindow::Listener::DropFinishedAndExpired() {
    const auto now = Clock::now();
    return std::erase_if(connections, [now](const Connection& connection) {
               return connection.finished || now >= connection.deadline;
           }) != 0;
}

std::unique_ptr<MessageWindow> MessageWindow::Create(std::string className, Handler handler) {
    if (!IsValidWindowClassName(className))
        return nullptr;
    auto listener = std::make_unique<Listener>();
    listener->className = std::move(className);
    listener->handler = std::move(handler);
    if (auto dir = OpenWindowDirectory(true))
        listener->dir = std::move(dir->fd);
    listener->listening = NewStreamSocket(SOCK_NONBLOCK);
    listener->wake = UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!listener->dir || !listener->listening || !listener->wake || !listener->Bind())
        return nullptr;
    try {
        listener->thread = std::thread([raw = listener.get()] { raw->Run(); });
    } catch (const std::system_error&) {
        listener->RemoveOwnSocketFile();
        return nullptr;
    }
    LastSeenWindow::Remember(listener->handle, listener->className);
    return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(listener)));
}

MessageWindow::MessageWindow(std::unique_ptr<Listener> listener) : listener_(std::move(listener)) {}

MessageWindow::~MessageWindow() {
    listener_->RemoveOwnSocketFile();
    listener_->Stop();
}

HWND MessageWindow::handle() const {
    return listener_->handle;
}

} // namespace orbalon
