/*
 * Speaks to the player's window over its Unix socket in raw bytes, so that a missing reply can be
 * told from a reply of 0. Each exchange has its own connection, which connects when made, sends,
 * may end its sending, reads a reply and closes when it goes out of scope. The malformed requests
 * are mostly good encoded ones damaged afterwards.
 */
#include "RawWindowClient.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace player_load {

namespace {

using orbalon::WindowMessage;

// Limits each wait to send or receive to ten seconds; a call that runs out of time fails like any
// other.
constexpr timeval kWaitLimit{10, 0};
constexpr std::size_t kCbDataOffset = 32; // u32 cbData: header bytes 32..35

template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// Throws for a message the encoder refuses, so bad requests have to be damaged after encoding.
std::string Encoded(const WindowMessage& message) {
    return orbalon::EncodeRequest(message).value();
}

// dataBytes counts the closing zero byte and must be at least 1: 64 gives 63 letters and the zero.
std::string AddFileRequest(std::size_t dataBytes) {
    std::string name(dataBytes - 1, 'n');
    name.push_back('\0');
    return Encoded({orbalon::WM_COPYDATA, 0, 0, orbalon::kAddFileDataKind, name});
}

// The largest add-file request with one more name byte and cbData counting it; no encoder
// makes one.
std::string OversizedAddFileRequest() {
    constexpr std::uint32_t cbData = orbalon::kMaxCopyDataBytes + 1;
    std::string request = AddFileRequest(orbalon::kMaxCopyDataBytes);
    // Goes in right behind the header, so the name still ends with its zero byte.
    request.insert(orbalon::kRequestHeaderSize, 1, 'n');
    // Writes cbData over the old value, lowest byte first: 0x0102 would become 02 01 00 00.
    for (std::size_t i = 0; i < sizeof cbData; ++i)
        request[kCbDataOffset + i] = static_cast<char>((cbData >> (8 * i)) & 0xFF);
    return request;
}

std::string RandomNoise(std::mt19937& random) {
    std::uniform_int_distribution<int> length(1, 2 * orbalon::kRequestHeaderSize);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : noise)
        c = static_cast<char>(byte(random));
    // Keeps the noise from beginning like a real request, provided the mark itself does not begin
    // with a zero byte.
    if (noise[0] == orbalon::kRequestMark[0])
        noise[0] = '\0';
    return noise;
}

std::string GarbageRequest(Garbage kind, std::mt19937& random) {
    switch (kind) {
    case Garbage::BadMark: {
        std::string request = Encoded(Message(orbalon::WinAmpRequest::GetPlayingTime));
        request[3] = 'X';
        return request;
    }
    case Garbage::ShortHeader:
        return Encoded(Message(orbalon::WinAmpRequest::GetPlayingTime))
            .substr(0, orbalon::kRequestHeaderSize / 2);
    case Garbage::OversizedData:
        return OversizedAddFileRequest();
    case Garbage::TruncatedData: {
        // The header still promises 64 bytes, but 63 follow.
        std::string request = AddFileRequest(64);
        request.pop_back();
        return request;
    }
    case Garbage::RandomBytes:
        return RandomNoise(random);
    }
    return {};
}

} // namespace

WindowMessage Message(orbalon::WinAmpRequest request) {
    // Only the numbers are taken over; these requests carry no copied data, so that part stays
    // empty.
    const auto& [_, msg, wParam, lParam] = orbalon::MessageOf(request);
    return {msg, wParam, lParam, 0, {}};
}

RawConnection::RawConnection(const std::string& socketPath)
    : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the zero byte that ends the path. On this early return connected_ is not
    // set, and the destructor still closes an open descriptor.
    if (fd_ < 0 || socketPath.size() >= sizeof address.sun_path)
        return;
    socketPath.copy(address.sun_path, socketPath.size());
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &kWaitLimit, sizeof kWaitLimit);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &kWaitLimit, sizeof kWaitLimit);
    connected_ =
        RetryOnInterrupt([&] {
            return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }) == 0;
}

RawConnection::~RawConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
    // A stream socket may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL
    // turns a closed peer into an error; otherwise SIGPIPE would end the test program.
    while (!bytes.empty()) {
        const ssize_t sent =
            RetryOnInterrupt([&] { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::EndSending() {
    ::shutdown(fd_, SHUT_WR);
}

std::optional<std::int32_t> RawConnection::Reply() {
    std::string reply(orbalon::kReplySize, '\0');
    // The reply may come in pieces. A connection closed before the last byte, an error or a
    // timeout all count as no reply.
    for (std::size_t got = 0; got < reply.size();) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::recv(fd_, reply.data() + got, reply.size() - got, 0); });
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return orbalon::ParseReply(reply);
}

bool RawConnection::ReplyHasCome() {
    char byte = 0;
    // Neither waits nor takes the byte, so a later Reply would still see it. A closed connection
    // gives 0 and an empty one -1, and both mean no reply.
    return ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
}

std::optional<std::int32_t> Exchange(const std::string& socketPath, const WindowMessage& message) {
    RawConnection connection(socketPath);
    if (!connection.connected() || !connection.Send(Encoded(message)))
        return std::nullopt;
    return connection.Reply();
}

bool DroppedUnanswered(const std::string& socketPath, Garbage kind, std::mt19937& random) {
    RawConnection connection(socketPath);
    if (!connection.connected())
        return false;
    // The window may close the connection before all of it went; that is what it should do.
    connection.Send(GarbageRequest(kind, random));
    // Tells the window that no more will come, so it need not wait for the rest of a cut request.
    // The connection can still receive.
    connection.EndSending();
    // Silence until the time limit counts as unanswered too, not just a closed connection.
    return !connection.Reply().has_value();
}

// The connection closes on return, straight after sending, with no attempt to read.
void LeaveBeforeTheReply(const std::string& socketPath) {
    RawConnection connection(socketPath);
    if (connection.connected())
        connection.Send(Encoded(Message(orbalon::WinAmpRequest::GetPlayingTime)));
}

} // namespace player_load
