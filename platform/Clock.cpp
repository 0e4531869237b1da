#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace orbalon {

TDateTime Clock::TimeOfDay() const {
    const TDateTime now = Now();
    return now - std::floor(now);
}

TDateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Days from 1899-12-30 to 1970-01-01 are 25569; shift by the local offset so that the
    // fraction is the local time of day.
    const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff);
    return 25569.0 + (localSeconds * 1000.0 + static_cast<double>(ms)) / kMsPerDay;
}

void DelayMs(const Clock& clock, std::uint16_t ms) {
    const TDateTime start = clock.TimeOfDay();
    while (ms > MsBetween(clock.TimeOfDay(), start)) {
    }
}

} // namespace orbalon
