/*
 * Contrasts two readers of numbers: LeadingNumber takes what it can from the start and falls back
 * to 0, while WholeNumberValue accepts the complete text or gives nothing.
 */
#include "util/Numbers.h"

#include <gtest/gtest.h>

using namespace orbalon;

// A minus counts only when the whole text is a number: "-5" gives -5 but "-5x" gives 5. The eleven
// nines are cut to nine digits, which fit in 32 bits.
TEST(Numbers, LeadingNumber) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"1985", 1985},  {"12 -", 12},
        {"  42abc", 42}, {"-5", -5},
        {"-5x", 5},      {"+7", 7},
        {"abc", 0},      {"", 0},
        {"$1F", 31},     {"0x1f", 31},
        {"x10", 16},     {"X10 ", 16},
        {"007", 7},      {"99999999999", 999999999},
        {" - 3", 0},     {"1a", 1},
        {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Leading spaces are allowed, trailing ones are not. The lowest value is written as a subtraction
// because 2147483648 does not fit an int.
TEST(Numbers, WholeNumberValue) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"1985", 1985},
        {" 3", 3},
        {"3 ", std::nullopt},
        {"-12", -12},
        {"0x10", 16},
        {"$ff", 255},
        {"", std::nullopt},
        {"12 -", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"1a", std::nullopt},
        {"+", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeNumberValue(c.text), c.value) << '"' << c.text << '"';
}
