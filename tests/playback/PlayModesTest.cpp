/*
 * Checks the small decisions behind playback commands: when Alt switches add mode, which entry
 * lies before or after the selected one, what a queue run does to the player's list, and which
 * arguments the player is given. They are plain functions of their inputs, so the tests need no
 * player and mostly walk through tables of cases.
 */
#include "playback/PlayModes.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

// Both flags are passed by reference and carry the state between calls. Add mode takes the key's
// state only when that differs from lastAlt, so a held key cannot undo a command that switched add
// mode off.
TEST(AltTracking, AddModeFollowsChangesOfTheKeyOnly) {
    bool addMode = false, lastAlt = false;
    TrackAltState(true, addMode, lastAlt); // Alt pressed
    EXPECT_TRUE(addMode);
    addMode = false;                       // a from-here command switched it off
    TrackAltState(true, addMode, lastAlt); // auto-repeat while held
    EXPECT_FALSE(addMode);
    EXPECT_TRUE(lastAlt);
    TrackAltState(false, addMode, lastAlt); // released
    EXPECT_FALSE(addMode);
    TrackAltState(true, addMode, lastAlt); // pressed again
    EXPECT_TRUE(addMode);
}

TEST(FromHere, MovesOneEntryWithinTheList) {
    struct Case {
        int selected, count;
        // An empty optional means there is no such entry, which index 0 could not express.
        std::optional<int> previous, next;
    };
    const Case cases[] = {
        {-1, 0, std::nullopt, std::nullopt}, // empty list
        {-1, 3, std::nullopt, 0},            // no selection: next takes the first
        {0, 3, std::nullopt, 1},             // first entry
        {1, 3, 0, 2},
        {2, 3, 1, std::nullopt}, // last entry
        {0, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " of " << c.count);
        EXPECT_EQ(PreviousFromHere(c.selected), c.previous);
        // Next is selected + 1 if that is below count: -1 of 3 gives 0, while 2 of 3 gives 3 and
        // so nothing.
        EXPECT_EQ(NextFromHere(c.selected, c.count), c.next);
    }
}

TEST(QueueRunPlan, ClearsAddsAndPlaysByModeAndMarks) {
    const std::vector<bool> marks{false, true, false, true};
    struct Case {
        const char* what;
        std::vector<bool> checked;
        bool checkedOnly, append;
        QueueRun expected;
    };
    // In the expected values the first flag is the opposite of append. The last is true only when
    // the list is replaced and at least one entry is chosen, so a run with nothing to add does not
    // start playing.
    const Case cases[] = {
        {"checked, replace", marks, true, false, {true, {1, 3}, true}},
        {"checked, append", marks, true, true, {false, {1, 3}, false}},
        {"whole album takes every entry", marks, false, false, {true, {0, 1, 2, 3}, true}},
        {"whole album, append", marks, false, true, {false, {0, 1, 2, 3}, false}},
        {"nothing checked: cleared, not played", {false, false}, true, false, {true, {}, false}},
        {"nothing checked, append: nothing at all", {false, false}, true, true, {false, {}, false}},
        {"empty list", {}, false, false, {true, {}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanQueueRun(c.checked, c.checkedOnly, c.append), c.expected);
    }
}

// The name reaches the player as one argument, byte for byte, whatever it holds.
TEST(PlayerParameters, CarryTheNameAsItIs) {
    using Args = std::vector<std::string>;
    // Quotes, a trailing backslash, blanks and a leading dash are what quoting or option parsing
    // would change. The last name equals the player's own switch and must still pass as a name.
    const std::string names[] = {
        "/music/Артист/Альбомы/Альбом/01 - a.mp3",
        "/music/with \"quote\".mp3",
        "/music/trailing backslash\\",
        "/music/a  b\tc.mp3",
        "-rf",
        "/Add",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenParameters(name), Args{name});
        // The extra parentheses are needed because the macro would split its arguments at the
        // comma inside the braces.
        EXPECT_EQ(AddParameters(name), (Args{"/Add", name}));
    }
    // No name gives no arguments at all, not one empty argument.
    EXPECT_EQ(OpenParameters(""), Args{}); // only starts the player
}

} // namespace
} // namespace orbalon
