#include "metadata/TagValues.h"

#include "util/Numbers.h"
#include "util/Strings.h"

#include <algorithm>

namespace orbalon {

std::uint8_t TrackNumberOf(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    const auto number = WholeNumberValue(trimmed.substr(0, trimmed.find('/')));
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
