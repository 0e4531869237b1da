/*
 * Checks the conversions between UTF-8, Windows-1251, UTF-16 and code points on short byte
 * strings. DecodeText has to find the encoding from the bytes alone.
 */
#include "util/TextCodec.h"

#include <gtest/gtest.h>

using namespace orbalon;

// Text that is UTF-8 up to a cut last character stays UTF-8 and loses the cut part. 0xC0 can never
// begin a UTF-8 character, so "Title \xC0" is read as Cp1251. In the last case 0xCF is followed by
// 0xF0, which is no continuation byte, so the text already fails before its end.
TEST(TextCodec, DecodeTextPicksTheEncoding) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"ascii", "Hello", "Hello"},
        {"utf8", "Привет", "Привет"},
        {"utf8 with mark", "\xEF\xBB\xBFПривет", "Привет"},
        {"cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"cp1251 ya and yo", "\xFF \xB8\xA8", "я ёЁ"},
        {"cp1251 no-break space and numero", "\xA0\xB9", "\u00A0№"},
        {"cp1251 marks of three bytes", "\x85\x88\x98", "…€\uFFFD"},
        {"empty", "", ""},
        {"utf8 mark alone", "\xEF\xBB\xBF", ""},
        {"utf8 cut inside its last character", "Привет\xD0", "Привет"},
        {"utf8 cut inside a three-byte character", "Жук \xE2\x82", "Жук "},
        {"cp1251 whose last letter looks like a cut", "Title \xC0", "Title А"},
        {"cp1251 that is not utf8 before the end", "\xCF\xF0\xE8\xE2\xE5\xF2\xD0", "ПриветР"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.in), c.out) << c.name;
}

TEST(TextCodec, EveryCp1251ByteDecodesToValidUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Byte 0x98 has no character in the code page and becomes U+FFFD, which still counts as one,
    // hence 256 below.
    const std::string out = Cp1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(out));
    EXPECT_EQ(CharacterCount(out), 256u);
}

TEST(TextCodec, InvalidUtf8IsRejected) {
    // In order: an overlong zero, a surrogate, a value above U+10FFFF, a cut character and a lone
    // continuation byte.
    for (std::string bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"})
        EXPECT_FALSE(IsValidUtf8(bad));
}

// The flag asks for big-endian, but a byte order mark overrules it. Lengths are passed because
// some of the strings hold zero bytes.
TEST(TextCodec, Utf16) {
    EXPECT_EQ(Utf16ToUtf8(std::string("\xFF\xFE\x1F\x04\x40\x04", 6), false), "Пр");
    EXPECT_EQ(Utf16ToUtf8(std::string("\xFE\xFF\x04\x1F\x04\x40", 6), false), "Пр");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x04\x1F\x04\x40", 4), true), "Пр");
    EXPECT_EQ(Utf16ToUtf8(std::string("A\0B\0\0\0C\0", 8), false), "AB"); // stops at NUL
    EXPECT_EQ(Utf16ToUtf8(std::string("A\0B", 3), false), "A");           // odd byte dropped
    // 0xD83D and 0xDE00 form one pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8\x00\xDE", 4), false), "\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8", 2), false), "\uFFFD");
}

TEST(TextCodec, CodePointsRoundTrip) {
    const std::string text = "aЖ€\U0001F600";
    EXPECT_EQ(CodePointsToUtf8(Utf8ToCodePoints(text)), text);
    EXPECT_EQ(CharacterCount(text), 4u);
    EXPECT_EQ(Utf8ToCodePoints("\xFF"), std::u32string(1, 0xFFFD));
}
