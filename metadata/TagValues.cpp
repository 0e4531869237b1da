#include "metadata/TagValues.h"

#include "util/Numbers.h"
#include "util/Strings.h"

#include <algorithm>
#include <optional>

namespace orbalon {

namespace {

// One to three decimal digits, as nearly every tag gives its number; nothing for another text.
std::optional<std::int32_t> ShortDecimal(std::string_view text) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// The few digits of nearly every tag are read at once, other texts as whole numbers are.
std::uint8_t TrackNumberOf(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    const std::string_view before = trimmed.substr(0, trimmed.find('/'));
    auto number = ShortDecimal(before);
    if (!number)
        number = WholeNumberValue(before);
    if (!number || *number < 0 || *number > 255)
        return 0;
    return static_cast<std::uint8_t>(*number);
}

std::string YearOf(std::string_view date) {
    const std::string_view trimmed = Trimmed(date);
    constexpr std::size_t kDigits = 4;
    const bool opensWithYear =
        trimmed.size() >= kDigits &&
        std::all_of(trimmed.begin(), trimmed.begin() + kDigits,
                    [](char c) { return c >= '0' && c <= '9'; }) &&
        (trimmed.size() == kDigits || trimmed[kDigits] < '0' || trimmed[kDigits] > '9');
    return opensWithYear ? std::string(trimmed.substr(0, kDigits)) : std::string();
}

} // namespace orbalon
