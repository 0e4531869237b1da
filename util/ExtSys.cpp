#include "util/ExtSys.h"

#include "util/TextCodec.h"

#include <cmath>
#include <utility>

namespace orbalon {

namespace {

constexpr char32_t kYoSmall = 0x0451, kYoCapital = 0x0401;
constexpr char32_t kCyrSmallA = 0x0430, kCyrSmallYa = 0x044F;
constexpr char32_t kCyrCapitalA = 0x0410, kCyrCapitalYa = 0x042F;
constexpr char32_t kGheUpturnSmall = 0x0491, kGheUpturnCapital = 0x0490;

bool IsLatinSmall(char32_t c) {
    return c >= U'a' && c <= U'z';
}
bool IsCyrillicSmall(char32_t c) {
    return c >= kCyrSmallA && c <= kCyrSmallYa;
}

// The small letters of U+0450-U+045F that Windows-1251 holds (ђ ѓ ё є ѕ і ї ј љ њ ћ ќ ў џ); their
// capitals sit 0x50 lower.
bool IsCodePageSmallExtra(char32_t c) {
    return c >= 0x0451 && c <= 0x045F && c != 0x045D;
}

} // namespace

char32_t UpCaseRus(char32_t c) {
    if (c == kYoSmall)
        return kYoCapital;
    if (IsCyrillicSmall(c))
        return c - 0x20;
    if (IsLatinSmall(c))
        return c - 0x20;
    return c;
}

bool IsLetterRus(char32_t c) {
    const char32_t u = UpCaseRus(c);
    return (u >= kCyrCapitalA && u <= kCyrCapitalYa) || (u >= U'A' && u <= U'Z');
}

std::string LettersOnly(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : Utf8ToCodePoints(text)) {
        if (IsLetterRus(c))
            AppendUtf8(out, c);
    }
    return out;
}

namespace {

char32_t CapitalOf(char32_t c) {
    if (IsCodePageSmallExtra(c))
        return c - 0x50;
    if (c == kGheUpturnSmall)
        return kGheUpturnCapital;
    return UpCaseRus(c);
}

// Every letter that has a capital here lies below U+0800, and its capital takes as many UTF-8
// bytes as it does: valid text is upper-cased where it stands, with no decoding into code points
// and no second string. False at the first byte that is no valid UTF-8.
bool UpperCaseValidUtf8(std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead >= 'a' && lead <= 'z')
                text[i] = static_cast<char>(lead - 0x20);
            ++i;
            continue;
        }
        char32_t c;
        const std::size_t len = DecodeUtf8Char(text, i, c);
        if (len == 0)
            return false;
        if (len == 2) {
            const char32_t capital = CapitalOf(c);
            text[i] = static_cast<char>(0xC0 | (capital >> 6));
            text[i + 1] = static_cast<char>(0x80 | (capital & 0x3F));
        }
        i += len;
    }
    return true;
}

} // namespace

void UpperCaseRusInPlace(std::string& text, std::size_t from) {
    if (UpperCaseValidUtf8(text, from))
        return;
    // An invalid byte becomes U+FFFD, wider than itself. What was upper-cased before it stays so.
    std::string tail;
    tail.reserve(text.size() - from);
    for (const char32_t c : Utf8ToCodePoints(std::string_view(text).substr(from)))
        AppendUtf8(tail, CapitalOf(c));
    text.replace(from, std::string::npos, tail);
}

std::string UpperCaseRus(std::string_view text) {
    std::string out(text);
    UpperCaseRusInPlace(out);
    return out;
}

std::string LeftPart(std::string_view text, std::int32_t count) {
    if (count <= 0)
        return {};
    std::size_t bytes = 0;
    for (std::int32_t n = 0; n < count && bytes < text.size(); ++n) {
        const auto b = static_cast<unsigned char>(text[bytes]);
        std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        bytes = std::min(text.size(), bytes + len);
    }
    return std::string(text.substr(0, bytes));
}

bool IsBetween(double value, double bound1, double bound2) {
    const double low = bound1 < bound2 ? bound1 : bound2;
    const double high = bound1 < bound2 ? bound2 : bound1;
    if (value > high)
        return false;
    return value >= low;
}

std::int64_t MsBetween(TDateTime a, TDateTime b) {
    const double ms = std::fabs(a - b) * kMsPerDay;
    return static_cast<std::int64_t>(std::trunc(ms));
}

} // namespace orbalon
