#include "catalogue/CatalogueText.h"

#include "util/ExtSys.h"
#include "util/Numbers.h"

#include <algorithm>
#include <climits>

namespace orbalon {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

std::string CharsAfter(std::string_view text, std::size_t count) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
    return std::string(text.substr(LeftPart(text, n).size()));
}

std::int32_t NumberForSorting(std::string_view text) {
    return WholeNumberValue(text).value_or(LeadingNumber(text));
}

} // namespace orbalon
