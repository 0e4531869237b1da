/*
 * Pins down the Russian letter helpers, the cut by characters and the small range and time helpers
 * with fixed examples. Two sets of case rules stand side by side: UpCaseRus takes one code point
 * and leaves і alone, while UpperCaseRus works on UTF-8 text and also raises other Cyrillic
 * letters such as і and ђ.
 */
#include "util/ExtSys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orbalon;

TEST(ExtSys, UpCaseRusByCharacterClass) {
    struct Case {
        char32_t in, out;
    } cases[] = {
        {U'я', U'Я'}, {U'а', U'А'}, {U'ё', U'Ё'}, {U'Ё', U'Ё'}, {U'5', U'5'}, {U' ', U' '},
        {U'a', U'A'}, {U'z', U'Z'}, {U'Z', U'Z'}, {U'і', U'і'}, {U'é', U'é'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpCaseRus(c.in), c.out) << static_cast<std::uint32_t>(c.in);
}

TEST(ExtSys, IsLetterRus) {
    for (char32_t c : {U'a', U'Z', U'а', U'Я', U'я'})
        EXPECT_TRUE(IsLetterRus(c)) << static_cast<std::uint32_t>(c);
    // ё and Ё lie outside the unbroken Unicode range А..я and do not count as letters here, so
    // LettersOnly below drops the Ё of "Ёлки-палки 2".
    for (char32_t c : {U'ё', U'Ё', U'0', U'9', U' ', U'-', U'!', U'і', U'é'})
        EXPECT_FALSE(IsLetterRus(c)) << static_cast<std::uint32_t>(c);
}

TEST(ExtSys, LettersOnly) {
    EXPECT_EQ(LettersOnly("Ёлки-палки 2"), "лкипалки");
    EXPECT_EQ(LettersOnly(""), "");
    EXPECT_EQ(LettersOnly("12 34  5"), "");
    const std::string letters(300, 'q');
    EXPECT_EQ(LettersOnly(letters), letters);
    EXPECT_EQ(LettersOnly("A1b2-В г"), "AbВг");
}

TEST(ExtSys, UpperCaseRus) {
    EXPECT_EQ(UpperCaseRus("С кем ты"), "С КЕМ ТЫ");
    EXPECT_EQ(UpperCaseRus("ёж"), "ЁЖ");
    EXPECT_EQ(UpperCaseRus("іїєўґђ"), "ІЇЄЎҐЂ");
    EXPECT_EQ(UpperCaseRus("abc-XYZ 12"), "ABC-XYZ 12");
    // Characters outside the code page stay as they are.
    EXPECT_EQ(UpperCaseRus("é ß"), "é ß");
    // A byte that is no UTF-8 counts as U+FFFD, wider than itself, and the letters around it
    // are still upper-cased.
    EXPECT_EQ(UpperCaseRus("ab\xFFвг\xD0"), "AB\uFFFDВГ\uFFFD");
    EXPECT_EQ(UpperCaseRus("€ 𝄞 x"), "€ 𝄞 X");
}

TEST(ExtSys, UpperCaseRusInPlaceLeavesWhatComesBeforeItsStart) {
    struct Case {
        std::string text;
        std::size_t from;
        std::string expected;
    };
    // The start is a byte offset: "ёж=" takes 2 + 2 + 1 = 5 bytes. A bad byte grows into the three
    // bytes of U+FFFD, so the text may get longer in place.
    const std::vector<Case> cases = {
        {"ab=cd", 3, "ab=CD"},
        {"ёж=ёж", 5, "ёж=ЁЖ"},
        {std::string("ab=c\xFF") + "d", 3, "ab=C\uFFFDD"},
        {"ab", 2, "ab"},
    };
    for (const Case& c : cases) {
        std::string inPlace = c.text;
        UpperCaseRusInPlace(inPlace, c.from);
        EXPECT_EQ(inPlace, c.expected) << c.text;
    }
}

TEST(ExtSys, LeftPartCountsCharacters) {
    EXPECT_EQ(LeftPart("abc", 1), "a");
    EXPECT_EQ(LeftPart("abc", 5), "abc");
    EXPECT_EQ(LeftPart("abc", 0), "");
    EXPECT_EQ(LeftPart("abc", -3), "");
    EXPECT_EQ(LeftPart("", 2), "");
    EXPECT_EQ(LeftPart("ЖЗИ", 2), "ЖЗ");
}

// The two bounds may come in either order, and both belong to the range.
TEST(ExtSys, IsBetween) {
    EXPECT_TRUE(IsBetween(5, 10, 0));
    EXPECT_TRUE(IsBetween(10, 0, 10));
    EXPECT_TRUE(IsBetween(0, 0, 0));
    EXPECT_FALSE(IsBetween(-0.5, 0, 10));
    EXPECT_FALSE(IsBetween(10.5, 10, 0));
}

TEST(ExtSys, MsBetween) {
    // Times are in days. Near 45000 a double moves in steps of about 7e-12 day, so t plus 1500 ms
    // may land slightly short and must still give 1500, while half a millisecond gives 0.
    const TDateTime t = 45000.25;
    EXPECT_EQ(MsBetween(t, t + 0.5 / kMsPerDay), 0);
    EXPECT_EQ(MsBetween(t + 0.5 / kMsPerDay, t), 0);
    EXPECT_EQ(MsBetween(t, t + 1500 / kMsPerDay), 1500);
    EXPECT_EQ(MsBetween(t + 1500 / kMsPerDay, t), 1500);
}
