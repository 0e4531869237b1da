/*
 * Trims, searches and splits text by bytes, which suits UTF-8 because the blanks and line breaks
 * looked for are single bytes below 0x80. The trimming functions narrow a view and copy only at
 * the end.
 */
#include "util/Strings.h"

#include "util/TextCodec.h"

#include <algorithm>

namespace orbalon {

namespace {

bool IsBlankOrControl(char c) {
    // Without the cast, a signed char would make the bytes of Cyrillic letters negative, and they
    // would be trimmed as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view LeftTrimmed(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlankOrControl(text[b]))
        ++b;
    return text.substr(b);
}

std::string_view RightTrimmed(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlankOrControl(text[e - 1]))
        --e;
    return text.substr(0, e);
}

} // namespace

std::string TrimLeft(std::string_view text) {
    return std::string(LeftTrimmed(text));
}

std::string TrimRight(std::string_view text) {
    return std::string(RightTrimmed(text));
}

// The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    return LeftTrimmed(RightTrimmed(text));
}

// Both ends are found on the text itself, so that one string is made, not one for each end.
std::string Trim(std::string_view text) {
    return std::string(Trimmed(text));
}

std::size_t CharPos(std::string_view what, std::string_view text) {
    const std::size_t at = text.find(what);
    if (at == std::string_view::npos)
        return 0;
    // The byte offset becomes a character position: "b" in "яb" lies at byte 2 and gives 2. An
    // empty what gives 1.
    return CharacterCount(text.substr(0, at)) + 1;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\n\nb" gives "a", an empty line and "b".
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

} // namespace orbalon
