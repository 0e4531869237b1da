#include "util/ExtSys.h"

#include "util/TextCodec.h"

#include <cmath>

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

std::string UpperCaseRus(std::string_view text) {
    // ASCII needs no decoding, and most names are ASCII or Cyrillic: keep this cheap.
    std::string out;
    out.reserve(text.size());
    for (char32_t c : Utf8ToCodePoints(text)) {
        if (IsCodePageSmallExtra(c))
            c -= 0x50;
        else if (c == kGheUpturnSmall)
            c = kGheUpturnCapital;
        else
            c = UpCaseRus(c);
        AppendUtf8(out, c);
    }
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
