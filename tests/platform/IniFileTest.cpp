/*
 * Checks how IniFile turns INI text into strings, integers and switches. One sample text full of
 * odd lines is parsed once for each of three line ends and looked up through a single table, so
 * all three must give the same answers. Its lookups pass a default that the text does not hold,
 * which tells a missing key from one that is present but empty. Further tests read numbers, then
 * real files in two encodings.
 */
#include "platform/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace orbalon;
using testing_support::TempDir;

namespace {

// Lines joined with the given line end, the last one without it.
std::string JoinLines(std::initializer_list<const char*> lines, std::string_view end) {
    std::string text;
    for (const char* line : lines) {
        // The line end goes in front of a line, and only once there is text, so the first line
        // must not be empty.
        if (!text.empty())
            text += end;
        text += line;
    }
    return text;
}

std::string SampleSettings(std::string_view lineEnd) {
    // The repeated key and the repeated sections stand after their first occurrence to show that
    // the first one wins and that sections are not merged: EXTRA and OTHERS stand only in a second
    // section and read as the default.
    return JoinLines({"; a comment=1",
                      "BEFORE=any section",
                      "[Directories]",
                      "  MAIN =  /музыка/моя коллекция  ",
                      "Music=Альбомы",
                      "main=second key of the name",
                      "Quoted=\"  blanks kept  \"",
                      "Single='x'",
                      "Mismatched=\"x'",
                      "Inner=a \"b\" c",
                      "Equals=a=b",
                      "Inline=1 ; not a comment",
                      "   ; INDENTED=comment",
                      "Empty=",
                      "no equals sign",
                      "=no key",
                      "[ OPTIONS ]",
                      "TITLE=Моя коллекция",
                      "[options]",
                      "TITLE=second section of the name",
                      "EXTRA=1",
                      "[Directories]",
                      "OTHERS=second section of the name",
                      "[Broken",
                      "KEY=1",
                      "[Tail]",
                      "LAST=no final line end"},
                     lineEnd);
}

} // namespace

TEST(IniFile, ReadsByTheProfileRulesWhateverTheLineEnds) {
    // Sections and keys are asked for in other letter cases than the text has. One matching pair
    // of quotes is taken off and the blanks inside it stay, while Mismatched keeps both of its
    // unlike quotes.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Directories", "MAIN", "/музыка/моя коллекция"},
        {"DIRECTORIES", "music", "Альбомы"},
        {"directories", "Quoted", "  blanks kept  "},
        {"Directories", "Single", "x"},
        {"Directories", "Mismatched", "\"x'"},
        {"Directories", "Inner", "a \"b\" c"},
        {"Directories", "Equals", "a=b"},
        {"Directories", "Inline", "1 ; not a comment"},
        {"Directories", "INDENTED", "(default)"},
        {"Directories", "; INDENTED", "(default)"},
        {"Directories", "Empty", ""},
        {"Directories", "no equals sign", "(default)"},
        {"Directories", "BEFORE", "(default)"},
        {"Directories", "OTHERS", "(default)"},
        {"Options", "TITLE", "Моя коллекция"},
        {"OPTIONS", "EXTRA", "(default)"},
        {"Missing", "TITLE", "(default)"},
        {"Broken", "KEY", "(default)"},
        {"[Broken", "KEY", "(default)"},
        {"Tail", "LAST", "no final line end"},
    };
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        const IniFile ini = IniFile::FromBytes(SampleSettings(lineEnd));
        for (const auto& c : cases)
            EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected)
                << c.section << "/" << c.key << " with line end " << int(lineEnd[0]);
    }
}

TEST(IniFile, NumbersAndSwitches) {
    const IniFile ini = IniFile::FromBytes("[N]\n"
                                           "dec=42\nneg=-5\nplus=+7\nblanks=  9  \nquoted=\"3\"\n"
                                           "hex=0x1F\nHEX=2\nzerox=0X0\ndollar=$10\n"
                                           "zero=0\nword=yes\nfraction=1.5\nempty=\n"
                                           "trailing=12abc\nhuge=99999999999\n");
    // Key names match without case and the first wins, so HEX gives 0x1F, which is 31, and not 2.
    // The value of huge does not fit 32 bits and gives the default instead of a clipped number.
    struct Case {
        const char* key;
        std::int32_t number; // -1000 stands for "the default"
        int asBool;          // -1 stands for "the default"
    } cases[] = {
        {"dec", 42, 1},          {"neg", -5, 1},          {"plus", 7, 1},
        {"blanks", 9, 1},        {"quoted", 3, 1},        {"hex", 31, 1},
        {"HEX", 31, 1},          {"zerox", 0, 0},         {"dollar", 16, 1},
        {"zero", 0, 0},          {"word", -1000, -1},     {"empty", -1000, -1},
        {"fraction", -1000, -1}, {"trailing", -1000, -1}, {"huge", -1000, -1},
        {"absent", -1000, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInteger("n", c.key, -1000), c.number) << c.key;
        // Both defaults are tried, since with one alone a fallback could pass for a value read:
        // word must give false for false and true for true.
        for (const bool def : {false, true})
            EXPECT_EQ(ini.ReadBool("N", c.key, def), c.asBool < 0 ? def : c.asBool == 1) << c.key;
    }
}

TEST(IniFile, ReadsFileDecodedAndMissingFileAsEmpty) {
    TempDir dir;
    // "Альбомы" in Windows-1251, and the same in UTF-8 after a byte order mark.
    const std::string cp1251 =
        dir.write("cp1251.ini", "[D]\r\nMUSIC=\xC0\xEB\xFC\xE1\xEE\xEC\xFB\r\n");
    // The section header follows the mark directly, so a mark left in the text would hide [D].
    const std::string utf8 = dir.write("bom.ini", "\xEF\xBB\xBF[D]\nMUSIC=Альбомы\n");
    EXPECT_EQ(IniFile(cp1251).ReadString("d", "music", ""), "Альбомы");
    EXPECT_EQ(IniFile(utf8).ReadString("d", "music", ""), "Альбомы");
    // Windows names compare without case, and so does the file name.
    EXPECT_EQ(IniFile(dir / "CP1251.INI").ReadString("d", "music", ""), "Альбомы");

    const IniFile missing(dir / "config.ini");
    EXPECT_EQ(missing.ReadString("Directories", "MAIN", "mp3"), "mp3");
    EXPECT_TRUE(missing.ReadBool("Options", "SHOWMP3INFO", true));
    // A folder in place of the file also reads as empty.
    EXPECT_EQ(IniFile(dir.path()).ReadString("D", "MUSIC", "x"), "x");
}
