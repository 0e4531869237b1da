#pragma once

// The local clock as the program sees it. One seam, so that waits and the caption timer can be
// tested without sleeping.

#include <functional>

namespace orbalon {

// Days since 1899-12-30 with the time of day as the fraction (one millisecond is 1/86,400,000).
using TDateTime = double;
inline constexpr double kMsPerDay = 86'400'000.0;

// Local date and time.
TDateTime Now();
// Local time of day only (whole part 0).
TDateTime TimeOfDay();

// Replaces the clock for tests; an empty function restores the real one.
void SetClockForTests(std::function<TDateTime()> clock);

} // namespace orbalon
