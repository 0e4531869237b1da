/*
 * Gives ParseCommandLine lists of arguments, without the program's name, and compares the fields
 * it returns. An empty error means that the line was accepted. The second parameter is the output
 * to use when the arguments name none.
 */
#include "player/CommandLine.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

using Args = std::vector<std::string>;

TEST(PlayerCommandLine, ReadsTheFormsTheProgramUses) {
    struct Case {
        Args args;
        std::string output;
        bool add;
        Args files;
    };
    // An option and its value do not count when the first argument is looked for: after --output
    // null, /Add is still the switch. Its letter case does not matter.
    const Case cases[] = {
        {{}, "", false, {}},
        {{"/m/a.mp3"}, "", false, {"/m/a.mp3"}},
        {{"/Add", "/m/a.mp3"}, "", true, {"/m/a.mp3"}},
        {{"/ADD", "a.mp3", "b.mp3"}, "", true, {"a.mp3", "b.mp3"}},
        {{"--output", "null", "/Add", "a.mp3"}, "null", true, {"a.mp3"}},
        {{"a.mp3", "--output=alsa"}, "alsa", false, {"a.mp3"}},
        // Only the first argument can be the switch; later it is a file name.
        {{"a.mp3", "/Add"}, "", false, {"a.mp3", "/Add"}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.output, c.output);
        EXPECT_EQ(parsed.add, c.add);
        EXPECT_EQ(parsed.files, c.files);
    }
}

TEST(PlayerCommandLine, OptionOverridesTheDefaultOutput) {
    EXPECT_EQ(ParseCommandLine({}, "null").output, "null");
    EXPECT_EQ(ParseCommandLine({"--output", "pulse"}, "null").output, "pulse");
}

TEST(PlayerCommandLine, HelpAndVersionAnywhere) {
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"a.mp3", "--help"}}) {
        const PlayerCommandLine line = ParseCommandLine(args);
        EXPECT_TRUE(line.help) << args.back();
        EXPECT_FALSE(line.version) << args.back();
    }
    const PlayerCommandLine version = ParseCommandLine({"--output", "null", "--version"});
    EXPECT_TRUE(version.version);
    // The value null belongs to --output and must not turn up among the files.
    EXPECT_TRUE(version.files.empty());
}

TEST(PlayerCommandLine, RefusesOutputsItDoesNotHave) {
    // A missing value, an unknown name and an empty value: each has to leave an error text.
    for (const Args& args : {Args{"--output"}, Args{"--output", "oss"}, Args{"--output="}})
        EXPECT_NE(ParseCommandLine(args).error, "") << args.size();
    // The default is checked like the option, so an unknown one is refused even without arguments.
    EXPECT_NE(ParseCommandLine({}, "jack").error, "");
}

} // namespace
} // namespace orbalon
