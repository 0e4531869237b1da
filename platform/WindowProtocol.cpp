/*
 * Turns window messages, their results and handed command lines into bytes and back, and decides
 * which directories, peers and class names are acceptable. Integers pass through one pair of
 * helpers, low byte first, so encoders and parsers agree whatever the machine's byte order.
 * ParseRequest builds on ParseRequestHeader, which also works alone on the first bytes of a
 * request. No state is kept between calls, and malformed input yields an empty optional.
 */
#include "platform/WindowProtocol.h"

#include <sys/stat.h>
#include <type_traits>

namespace orbalon {

namespace {

constexpr std::size_t kMaxClassNameBytes = 100;

template <typename Int> void AppendLittleEndian(std::string& out, Int value) {
    // Shifting the unsigned form brings in zeros, so a negative value keeps its bit pattern: -2 as
    // 32 bits becomes FE FF FF FF.
    auto bits = static_cast<std::make_unsigned_t<Int>>(value);
    for (std::size_t i = 0; i < sizeof(Int); ++i) {
        out.push_back(static_cast<char>(bits & 0xFF));
        bits >>= 8;
    }
}

// Reads an integer at offset; the caller has checked the length.
template <typename Int> Int LittleEndianAt(std::string_view bytes, std::size_t offset) {
    std::make_unsigned_t<Int> bits = 0;
    // Starts at the highest byte, which comes last. The cast to unsigned char keeps a byte such as
    // 0xFF from being sign-extended over the bits already gathered.
    for (std::size_t i = sizeof(Int); i-- > 0;)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<Int>(bits);
}

} // namespace

std::optional<std::string> EncodeRequest(const WindowMessage& message) {
    if (message.data.size() > kMaxCopyDataBytes)
        return std::nullopt;
    std::string request(kRequestMark);
    request.reserve(kRequestHeaderSize + message.data.size());
    AppendLittleEndian(request, message.msg);
    AppendLittleEndian(request, message.wParam);
    AppendLittleEndian(request, message.lParam);
    AppendLittleEndian(request, message.dwData);
    AppendLittleEndian(request, static_cast<std::uint32_t>(message.data.size()));
    request += message.data;
    return request;
}

std::optional<RequestHeader> ParseRequestHeader(std::string_view header) {
    if (header.size() < kRequestHeaderSize || header.substr(0, kRequestMark.size()) != kRequestMark)
        return std::nullopt;
    RequestHeader parsed;
    parsed.msg = LittleEndianAt<std::uint32_t>(header, 4);     // bytes 4..7
    parsed.wParam = LittleEndianAt<std::uint64_t>(header, 8);  // bytes 8..15
    parsed.lParam = LittleEndianAt<std::int64_t>(header, 16);  // bytes 16..23
    parsed.dwData = LittleEndianAt<std::uint64_t>(header, 24); // bytes 24..31
    parsed.cbData = LittleEndianAt<std::uint32_t>(header, 32); // bytes 32..35
    // Checked on the header alone, so a reader can refuse an oversized record before taking in its
    // data.
    if (parsed.cbData > kMaxCopyDataBytes)
        return std::nullopt;
    return parsed;
}

std::optional<WindowMessage> ParseRequest(std::string_view request) {
    const auto header = ParseRequestHeader(request);
    // The length must match exactly: with cbData 3 a request is 39 bytes, and 38 or 40 are
    // refused.
    if (!header || request.size() != kRequestHeaderSize + header->cbData)
        return std::nullopt;
    return WindowMessage{header->msg, header->wParam, header->lParam, header->dwData,
                         std::string(request.substr(kRequestHeaderSize))};
}

std::string EncodeReply(std::int32_t result) {
    std::string reply;
    AppendLittleEndian(reply, result);
    return reply;
}

std::optional<std::int32_t> ParseReply(std::string_view reply) {
    if (reply.size() != kReplySize)
        return std::nullopt;
    return LittleEndianAt<std::int32_t>(reply, 0);
}

// Folder "/m" with argument "a" gives five bytes: /m, zero, a, zero. A zero byte inside a field
// would split it in two when decoded.
std::string EncodeCommandLine(const HandedCommandLine& commandLine) {
    std::string data = commandLine.workingFolder;
    data.push_back('\0');
    for (const std::string& argument : commandLine.arguments) {
        data += argument;
        data.push_back('\0');
    }
    return data;
}

std::optional<HandedCommandLine> DecodeCommandLine(std::string_view data) {
    if (data.empty() || data.back() != '\0')
        return std::nullopt;
    std::size_t start = 0;
    // Every field ends in a zero byte, the last one included, so find never fails here.
    const auto nextField = [&] {
        const std::size_t end = data.find('\0', start);
        std::string field(data.substr(start, end - start));
        start = end + 1;
        return field;
    };
    HandedCommandLine commandLine{nextField(), {}};
    // For those five bytes start goes from 0 to 3 to 5, the size, which ends the loop; empty
    // arguments survive as empty fields.
    while (start < data.size())
        commandLine.arguments.push_back(nextField());
    return commandLine;
}

bool IsPrivateWindowDirectory(std::uint32_t mode, std::uint32_t ownerUid, std::uint32_t userUid) {
    return S_ISDIR(mode) && ownerUid == userUid && (mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool IsTrustedPeer(std::uint32_t peerUid, std::uint32_t ownUid) {
    return peerUid == ownUid;
}

bool IsValidWindowClassName(std::string_view className) {
    // The explicit length 2 keeps the zero byte in the searched set; built from the bare literal,
    // the view would end before it.
    return !className.empty() && className != "." && className != ".." &&
           className.size() <= kMaxClassNameBytes &&
           className.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace orbalon
