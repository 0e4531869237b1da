#include "metadata/Id3v2Text.h"

#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>

namespace orbalon::id3v2 {

namespace {

bool IsTwoByte(char encoding) {
    return encoding == Utf16 || encoding == Utf16BigEndian;
}

// A single-byte text of a known encoding ends at its first NUL: of a list of values, the first.
std::string_view FirstValue(std::string_view bytes) {
    return Trimmed(bytes.substr(0, bytes.find('\0')));
}

// The single-byte text a frame's content holds, trimmed and not yet decoded; nothing for UTF-16.
std::optional<std::string_view> SingleByteFrameText(std::string_view raw, CollectionRules rules) {
    if (raw.empty())
        return raw;
    if (raw[0] == Utf16)
        return std::nullopt;
    const bool known = raw[0] >= Latin1 && raw[0] <= Utf8;
    if (rules == CollectionRules::Classic || !known)
        return Trimmed(raw);
    if (IsTwoByte(raw[0]))
        return std::nullopt;
    return FirstValue(raw.substr(1));
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string EncodedText(char encoding, std::string_view bytes) {
    if (IsTwoByte(encoding))
        return Trim(Utf16ToUtf8(bytes, encoding == Utf16BigEndian));
    return DecodeText(FirstValue(bytes));
}

std::string FrameText(std::string_view raw, CollectionRules rules) {
    if (const auto text = SingleByteFrameText(raw, rules))
        return DecodeText(*text);
    return Trim(Utf16ToUtf8(raw.substr(1), raw[0] == Utf16BigEndian));
}

// Text of ASCII alone is valid UTF-8 without a byte order mark: it decodes to itself.
std::optional<std::string_view> AsciiFrameText(std::string_view raw, CollectionRules rules) {
    const auto text = SingleByteFrameText(raw, rules);
    if (text && IsAscii(*text))
        return text;
    return std::nullopt;
}

std::size_t TerminatedTextEnd(char encoding, std::string_view bytes, std::size_t from) {
    if (!IsTwoByte(encoding)) {
        const auto nul = bytes.find('\0', from);
        return nul == std::string_view::npos ? bytes.size() : nul + 1;
    }
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return i + 2;
    return bytes.size();
}

} // namespace orbalon::id3v2
