#pragma once

// Window messaging between processes of one user, over local sockets. A top-level window of a
// class is a listening Unix stream socket named after the class in the user's window directory;
// a message is one connection carrying one request and one reply (see WindowProtocol.h). As on
// the original platform a send is synchronous: it returns once the window has handled the
// message, or after kReplyTimeout with 0, so that a hung window never freezes the sender.

#include "platform/WindowProtocol.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

// Names a window's socket file (its inode number); 0 is the null handle.
using HWND = std::uint64_t;

// The record WM_COPYDATA points to: lpData holds cbData bytes, valid for the call.
struct COPYDATASTRUCT {
    std::uint64_t dwData;
    std::uint32_t cbData;
    const void* lpData;
};

inline constexpr std::chrono::seconds kReplyTimeout{5};

// $XDG_RUNTIME_DIR/orbalon-windows, or /tmp/orbalon-windows-UID when that variable is unset or
// not an absolute path. It is created with mode 0700 when a window is made; one that is a link,
// is owned by another user or is open to others is refused: no window is found and none is made.
std::string WindowDirectory();

// The window of className whose socket accepts a connection; 0 when there is none (a stale
// socket file, an invalid class name or a refused directory included).
HWND FindWindowA(std::string_view className);

// Sends one message and waits for the window's result. For WM_COPYDATA, lParam is the address
// of a COPYDATASTRUCT (as on the original platform) and the window sees lParam 0. Yields 0 when
// nothing could be delivered or no reply came within replyTimeout: the window is gone, its
// socket file now belongs to another window, the record is missing or over kMaxCopyDataBytes.
// replyTimeout is there for tests, which need not wait out the real one.
std::int32_t SendMessageA(HWND window, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                          std::chrono::milliseconds replyTimeout = kReplyTimeout);

// SendMessageA that waits at most timeout for the reply, and tells a result apart from no
// answer: nothing when the message was not delivered or not answered in time.
std::optional<std::int32_t> SendMessageTimeout(HWND window, std::uint32_t msg, std::uint64_t wParam,
                                               std::int64_t lParam,
                                               std::chrono::milliseconds timeout);

// A top-level window of a class: it listens on its socket and answers each message with the
// handler's result. Handler calls are serialised, on a thread of the window's own; a handler
// that throws sends no reply (the sender gets 0). The window must not be destroyed from its own
// handler.
class MessageWindow {
public:
    using Handler = std::function<std::int32_t(const WindowMessage&)>;

    // Nothing when the class name is invalid, the directory is refused, or a live window of the
    // class exists. A stale socket file of the class is replaced; two processes creating the
    // same class at once end with one window.
    static std::unique_ptr<MessageWindow> Create(std::string className, Handler handler);

    // Stops answering and removes the socket file, if the file is still this window's own.
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const;

private:
    struct Listener;
    explicit MessageWindow(std::unique_ptr<Listener> listener);

    std::unique_ptr<Listener> listener_;
};

} // namespace orbalon
