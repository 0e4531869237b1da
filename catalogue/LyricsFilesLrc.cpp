#include "catalogue/LyricsFilesLrc.h"

#include "util/Strings.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orbalon {

namespace {

// A time in hundredths of a second; minutes run as far as a file writes them.
using Hundredths = std::uint64_t;
constexpr std::size_t kMaxMinuteDigits = 6;
constexpr Hundredths kHundredthsPerSecond = 100;
constexpr Hundredths kSecondsPerMinute = 60;
// The longest stamp worth looking at: a stamp's close further on means the open was no stamp.
constexpr std::size_t kMaxStampLength = 16;

struct SungLine {
    Hundredths at;
    std::string text;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsTagLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#';
}

// The digits at the front of text (at most maxDigits, at least one), taken off it.
std::optional<Hundredths> TakeNumber(std::string_view& text, std::size_t maxDigits) {
    std::size_t n = 0;
    Hundredths value = 0;
    while (n < text.size() && n < maxDigits && IsDigit(text[n]))
        value = value * 10 + Hundredths(text[n++] - '0');
    if (n == 0)
        return std::nullopt;
    text.remove_prefix(n);
    return value;
}

// "mm:ss", "mm:ss.xx", "mm:ss:xx" or "mm:ss.xxx" (the fraction's first two digits count), the
// text between the brackets of a stamp.
std::optional<Hundredths> ParseTime(std::string_view text) {
    const auto minutes = TakeNumber(text, kMaxMinuteDigits);
    if (!minutes || !text.starts_with(':'))
        return std::nullopt;
    text.remove_prefix(1);
    const auto seconds = TakeNumber(text, 2);
    if (!seconds)
        return std::nullopt;
    Hundredths fraction = 0;
    if (text.starts_with('.') || text.starts_with(':')) {
        text.remove_prefix(1);
        const std::size_t digits = std::min<std::size_t>(text.size(), 2);
        const auto taken = TakeNumber(text, digits);
        if (!taken)
            return std::nullopt;
        fraction = digits == 1 ? *taken * 10 : *taken;
        while (!text.empty() && IsDigit(text.front()))
            text.remove_prefix(1);
    }
    if (!text.empty())
        return std::nullopt;
    return (*minutes * kSecondsPerMinute + *seconds) * kHundredthsPerSecond + fraction;
}

// The time of the stamp opened by open at the front of line, taken off it; nothing (and line as
// it was) when the front is no stamp.
std::optional<Hundredths> TakeStamp(std::string_view& line, char open, char close) {
    if (!line.starts_with(open))
        return std::nullopt;
    const std::size_t end = line.substr(0, kMaxStampLength).find(close);
    if (end == std::string_view::npos)
        return std::nullopt;
    const auto time = ParseTime(line.substr(1, end - 1));
    if (time)
        line.remove_prefix(end + 1);
    return time;
}

// "[ar:Artist]" and the like: a tag name of letters, a colon, anything, and nothing after.
bool IsTagLine(std::string_view line) {
    if (!line.starts_with('[') || !line.ends_with(']'))
        return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    return std::all_of(line.begin() + 1, line.begin() + std::ptrdiff_t(colon), IsTagLetter);
}

// The line without the word stamps "<mm:ss.xx>" anywhere in it.
std::string WithoutWordStamps(std::string_view line) {
    std::string text;
    for (;;) {
        const std::size_t open = line.find('<');
        text += line.substr(0, open);
        if (open == std::string_view::npos)
            return text;
        line.remove_prefix(open);
        if (!TakeStamp(line, '<', '>')) {
            text += '<';
            line.remove_prefix(1);
        }
    }
}

} // namespace

std::vector<std::string> LrcLyricsLines(std::string_view text) {
    std::vector<SungLine> sung;
    Hundredths lastTime = 0;
    for (const std::string& whole : SplitLines(text)) {
        std::string_view line = whole;
        std::vector<Hundredths> times;
        while (const auto time = TakeStamp(line, '[', ']'))
            times.push_back(*time);
        if (times.empty() && IsTagLine(line))
            continue;
        if (times.empty())
            times.push_back(lastTime);
        lastTime = times.back();
        const std::string shown = WithoutWordStamps(line);
        for (const Hundredths at : times)
            sung.push_back({at, shown});
    }
    std::stable_sort(sung.begin(), sung.end(),
                     [](const SungLine& a, const SungLine& b) { return a.at < b.at; });
    std::vector<std::string> lines;
    lines.reserve(sung.size());
    for (SungLine& line : sung)
        lines.push_back(std::move(line.text));
    return lines;
}

} // namespace orbalon
