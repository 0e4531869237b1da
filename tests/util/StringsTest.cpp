#include "util/Strings.h"

#include <gtest/gtest.h>

using namespace orbalon;

// The collection's files come from Windows (CR LF), old editors (CR) and Linux (LF), sometimes
// mixed in one file; a line must never swallow the next one, nor a CR LF count as two breaks.
TEST(Strings, SplitLinesAtEveryKindOfBreak) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\n", {"one"}},
        {"one\r", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"one\n\rtwo", {"one", "", "two"}},
        {"one\r\r\ntwo", {"one", "", "two"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {" padded \t\n", {" padded \t"}},
        {"Песня\r\nвторая", {"Песня", "вторая"}},
        {std::string_view("nul\0inside\n", 11), {std::string("nul\0inside", 10)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}
