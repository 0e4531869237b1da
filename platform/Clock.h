#pragma once

// The local clock as the program sees it. The window and its waits read it through this
// interface, so that the caption timer and the waits run on a clock a test sets.

#include "util/ExtSys.h"

#include <cstdint>

namespace orbalon {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual TDateTime Now() const = 0;
    // Local time of day only (whole part 0).
    TDateTime TimeOfDay() const;
};

// Local time from std::chrono.
class SystemClock final : public Clock {
public:
    TDateTime Now() const override;
};

// Busy-waits on the clock's time of day until at least ms milliseconds have passed.
void DelayMs(const Clock& clock, std::uint16_t ms);

} // namespace orbalon
