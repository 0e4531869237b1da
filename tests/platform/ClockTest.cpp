#include "platform/Clock.h"

#include "support/Recorders.h"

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

TEST(Clock, TheSystemClockGivesTheLocalTimeOfDayAsTheFraction) {
    const SystemClock clock;
    const TDateTime timeOfDay = clock.TimeOfDay();
    EXPECT_GE(timeOfDay, 0.0);
    EXPECT_LT(timeOfDay, 1.0);
}
