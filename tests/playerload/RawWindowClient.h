#pragma once

// A sender that speaks the window framing itself, over a connection to the socket's path. Unlike
// SendMessageA it tells a reply of 0 from no reply at all, and it can send what no well-behaved
// sender would.

#include "platform/WindowProtocol.h"
#include "playback/WinAmp.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace player_load {

class RawConnection {
public:
    // Connects to the window socket at socketPath; every later call waits at most ten seconds.
    explicit RawConnection(const std::string& socketPath);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // False when not all bytes went (the window may close the connection on a bad request).
    bool Send(std::string_view bytes);
    // Tells the window that nothing more comes.
    void EndSending();
    // The window's reply; nothing when it closed the connection without one or the time ran out.
    std::optional<std::int32_t> Reply();
    // True when a reply, or a part of one, has come already; does not wait.
    bool ReplyHasCome();

private:
    int fd_;
    bool connected_ = false;
};

// The message the program sends for request.
orbalon::WindowMessage Message(orbalon::WinAmpRequest request);

// One message, one connection, as the protocol has it: the reply, or nothing without one.
std::optional<std::int32_t> Exchange(const std::string& socketPath,
                                     const orbalon::WindowMessage& message);

// Requests a window must drop unanswered.
enum class Garbage {
    BadMark,       // a whole position query whose mark is not "WMSG"
    ShortHeader,   // the first bytes of a header, then the end
    OversizedData, // a whole add-file request whose cbData is one over the limit
    TruncatedData, // an add-file request missing its last byte, then the end
    RandomBytes,   // noise that does not start like a mark
};
inline constexpr Garbage kAllGarbage[] = {Garbage::BadMark, Garbage::ShortHeader,
                                          Garbage::OversizedData, Garbage::TruncatedData,
                                          Garbage::RandomBytes};

// Sends the garbage on a connection of its own and ends it; true when the window dropped it
// without a reply.
bool DroppedUnanswered(const std::string& socketPath, Garbage kind, std::mt19937& random);

// Sends a whole position query and goes without waiting for the reply.
void LeaveBeforeTheReply(const std::string& socketPath);

} // namespace player_load
