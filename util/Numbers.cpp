/*
 * Both readers of whole numbers share ScanNumber, which reports the magnitude, the sign and where
 * it stopped. WholeNumberValue refuses anything but a complete number in range, while
 * LeadingNumber keeps what was read and falls back to 0.
 */
#include "util/Numbers.h"

#include <limits>

namespace orbalon {

namespace {

struct Scan {
    std::int64_t magnitude = 0;
    bool negative = false;
    bool anyDigit = false;
    bool overflow = false;
    std::size_t end = 0; // index of the first character not taken
};

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return hex ? HexDigitValue(c).value_or(-1) : -1;
}

Scan ScanNumber(std::string_view s) {
    Scan r;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        r.negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // One above the largest positive value, so that the magnitude of -2147483648 passes; the
    // callers deal with a positive 2147483648. The cap also keeps the next step well inside 64
    // bits.
    const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    const int base = hex ? 16 : 10;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i], hex);
        if (d < 0)
            break;
        const std::int64_t next = r.magnitude * base + d;
        if (next > limit) {
            // The digit that went over is not taken and end stays on it: LeadingNumber gives
            // 999999999 for "99999999999".
            r.overflow = true;
            break;
        }
        r.magnitude = next;
        r.anyDigit = true;
    }
    r.end = i;
    return r;
}

} // namespace

std::optional<std::int32_t> WholeNumberValue(std::string_view text) {
    const Scan r = ScanNumber(text);
    if (!r.anyDigit || r.overflow || r.end != text.size())
        return std::nullopt;
    const std::int64_t v = r.negative ? -r.magnitude : r.magnitude;
    if (v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::int32_t LeadingNumber(std::string_view text) {
    const Scan r = ScanNumber(text);
    if (!r.anyDigit)
        return 0;
    const bool toTheEnd = r.end == text.size();
    // "-5" gives -5, but "-5 kg" gives 5. Only a positive value can be out of range here, by one,
    // and it is lowered to the maximum.
    std::int64_t v = (r.negative && toTheEnd) ? -r.magnitude : r.magnitude;
    if (v > std::numeric_limits<std::int32_t>::max())
        v = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::optional<int> HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

} // namespace orbalon
