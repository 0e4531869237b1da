#pragma once

// The bytes that travel between a sender and a message window: one request per connection, one
// reply. Pure functions over bytes, so that the listening side's parser can be table-tested and
// fuzzed without a socket. The transport lives in WindowMessages.cpp.
//
// Request, little-endian:
//   "WMSG"          mark, 4 bytes
//   u32 msg
//   u64 wParam
//   i64 lParam      0 for WM_COPYDATA
//   u64 dwData      0 unless WM_COPYDATA
//   u32 cbData      0 unless WM_COPYDATA; at most kMaxCopyDataBytes
//   cbData bytes
// Reply: i32 result, little-endian, 4 bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_COPYDATA = 0x004A;

// One message as the window's handler sees it. For WM_COPYDATA, dwData and data carry the
// sender's record and lParam is 0.
struct WindowMessage {
    std::uint32_t msg = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint64_t dwData = 0;
    std::string data;

    bool operator==(const WindowMessage&) const = default;
};

inline constexpr std::string_view kRequestMark = "WMSG";
inline constexpr std::size_t kRequestHeaderSize = 4 + 4 + 8 + 8 + 8 + 4;
inline constexpr std::size_t kReplySize = 4;
// Larger records are refused by both sides, so that a sender cannot make a window hold more.
inline constexpr std::uint32_t kMaxCopyDataBytes = 65536;

// The fixed part of a request; cbData tells how many data bytes follow it.
struct RequestHeader {
    std::uint32_t msg = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint64_t dwData = 0;
    std::uint32_t cbData = 0;
};

// The request for message, or nothing when its data is over kMaxCopyDataBytes.
std::optional<std::string> EncodeRequest(const WindowMessage& message);

// The header from the first kRequestHeaderSize bytes of header. Nothing when there are fewer
// bytes, the mark is wrong or cbData is over kMaxCopyDataBytes.
std::optional<RequestHeader> ParseRequestHeader(std::string_view header);

// A whole request: the header and exactly cbData bytes after it. Nothing when it is malformed
// or the length does not match.
std::optional<WindowMessage> ParseRequest(std::string_view request);

std::string EncodeReply(std::int32_t result);
// Nothing unless reply is exactly kReplySize bytes.
std::optional<std::int32_t> ParseReply(std::string_view reply);

// A second player process hands its command line to the running one as WM_COPYDATA with this
// dwData: the working folder, then each argument, each followed by a zero byte.
inline constexpr std::uint64_t kCommandLineDataKind = 1;

struct HandedCommandLine {
    std::string workingFolder;
    std::vector<std::string> arguments;

    bool operator==(const HandedCommandLine&) const = default;
};

std::string EncodeCommandLine(const HandedCommandLine& commandLine);
// Nothing when data is empty or does not end in a zero byte.
std::optional<HandedCommandLine> DecodeCommandLine(std::string_view data);

// Who may use a window directory and talk to a window: only the user who owns it. These are the
// checks themselves, apart from the system calls that gather the facts.

// A window directory is acceptable when it is a real folder (not a link), owned by user, and
// open to nobody else (no group or other permission bits). mode is st_mode as lstat gives it.
bool IsPrivateWindowDirectory(std::uint32_t mode, std::uint32_t ownerUid, std::uint32_t userUid);

// A window answers only peers running as its own user.
bool IsTrustedPeer(std::uint32_t peerUid, std::uint32_t ownUid);

// A class name that can name a window: not empty, not "." or "..", no "/" or NUL, at most 100
// bytes (it is the socket's file name in the window directory).
bool IsValidWindowClassName(std::string_view className);

} // namespace orbalon
