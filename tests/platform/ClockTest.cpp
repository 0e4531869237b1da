#include "platform/Clock.h"

#include "ScopedEnv.h"
#include "support/Recorders.h"

#include <ctime>
#include <gtest/gtest.h>

using namespace orbalon;
using testing_support::FakeClock;

TEST(Clock, DelayMsZeroReadsTheClockTwice) {
    FakeClock clock(45000.5, 1);
    DelayMs(clock, 0);
    EXPECT_EQ(clock.reads, 2); // the start and one reading to compare with
}

TEST(Clock, DelayMsWaitsOnTheClock) {
    FakeClock clock(45000.5, 10);
    DelayMs(clock, 200);
    EXPECT_EQ(clock.reads, 22); // start, then readings at 10..200 ms
}

TEST(Clock, DelayMsSpanningMidnightEndsAtTheFirstReadingAfterIt) {
    FakeClock clock(45000.0 + (kMsPerDay - 20) / kMsPerDay, 15);
    DelayMs(clock, 200);
    // 23:59:59.980, .995, then 00:00:00.010 lies almost a day away on the time-of-day clock.
    EXPECT_EQ(clock.reads, 3);
}

TEST(Clock, TheTimeOfDayIsTheFractionOfTheDate) {
    const struct {
        TDateTime now;
        TDateTime timeOfDay;
    } cases[] = {
        {45000.0, 0.0},
        {45000.75, 0.75},
        {45000.0 + (kMsPerDay - 1) / kMsPerDay, (kMsPerDay - 1) / kMsPerDay},
        {0.25, 0.25},
    };
    for (const auto& c : cases) {
        const FakeClock clock(c.now);
        // The date's whole part costs a double its last digits: a hundredth of a millisecond.
        EXPECT_NEAR(clock.TimeOfDay(), c.timeOfDay, 0.01 / kMsPerDay) << c.now;
    }
}

// The date counts days from 1899-12-30 and the time of day is the local one: the reading lies
// between the system's seconds read just before and just after it, shifted by the zone's offset.
TEST(Clock, TheSystemClockCountsDaysFrom1899InTheLocalZone) {
    const struct {
        const char* zone;
        double offsetSeconds;
    } cases[] = {
        {"UTC0", 0},
        {"<+05>-5", 5 * 3600},
        {"<-0330>3:30", -3.5 * 3600},
        {"<+14>-14", 14 * 3600},
    };
    const SystemClock clock;
    for (const auto& c : cases) {
        const ScopedEnv zone("TZ", c.zone);
        ::tzset();
        const auto before = static_cast<double>(std::time(nullptr));
        const TDateTime now = clock.Now();
        const auto after = static_cast<double>(std::time(nullptr)) + 1;
        constexpr double kSecondsPerDay = 86400;
        EXPECT_GE(now, 25569 + (before + c.offsetSeconds) / kSecondsPerDay) << c.zone;
        EXPECT_LE(now, 25569 + (after + c.offsetSeconds) / kSecondsPerDay) << c.zone;
    }
    ::tzset();
}
