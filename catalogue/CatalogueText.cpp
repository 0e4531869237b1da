/*
 * Skips characters by their prefix's byte length, and gives number texts sort values.
 */
#include "catalogue/CatalogueText.h"

#include "util/ExtSys.h"
#include "util/Numbers.h"

#include <algorithm>
#include <climits>

namespace orbalon {

std::string_view CharsAfter(std::string_view text, std::size_t count) {
    // Clamped first: a huge count could turn negative in the cast.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
    return text.substr(LeftPart(text, n).size());
}

std::int32_t NumberForSorting(std::string_view text) {
    // LeadingNumber runs even when its result goes unused.
    return WholeNumberValue(text).value_or(LeadingNumber(text));
}

} // namespace orbalon
