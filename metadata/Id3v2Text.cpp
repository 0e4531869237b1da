#include "metadata/Id3v2Text.h"

#include "util/Strings.h"
#include "util/TextCodec.h"

namespace orbalon::id3v2 {

namespace {

bool IsTwoByte(char encoding) {
    return encoding == Utf16 || encoding == Utf16BigEndian;
}

} // namespace

std::string EncodedText(char encoding, std::string_view bytes) {
    if (IsTwoByte(encoding))
        return Trim(Utf16ToUtf8(bytes, encoding == Utf16BigEndian));
    return DecodeText(Trimmed(bytes.substr(0, bytes.find('\0'))));
}

std::string FrameText(std::string_view raw, CollectionRules rules) {
    if (raw.empty())
        return {};
    if (raw[0] == Utf16)
        return Trim(Utf16ToUtf8(raw.substr(1), false));
    const bool known = raw[0] >= Latin1 && raw[0] <= Utf8;
    if (rules == CollectionRules::Classic || !known)
        return DecodeText(Trimmed(raw));
    return EncodedText(raw[0], raw.substr(1));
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
