/*
 * Hovering and the hint box of the button strip are driven here without a window or real waiting.
 * StripMouseMove records the hovered button and the time of the movement in a StripState,
 * StripHintTimerTick later uses that time to decide whether the box is due and stores its anchor,
 * and PlaceStripHint turns the anchor into rectangles. The current time is passed in, so the tests
 * simply set a clock.
 */
#include "skin/StripState.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

// The strip at its design place in the window.
constexpr Rect kStrip{253, 361, 253 + 215, 361 + 39};
// In strip coordinates, unlike kStrip, which is in the window's client area.
constexpr Point kOnButton6{166, 18};
constexpr TDateTime kStart = 46000.5;

// TDateTime counts days, so milliseconds are divided by those in a day.
TDateTime AfterMs(double ms) {
    return kStart + ms / kMsPerDay;
}

class StripStateTest : public ::testing::Test {
protected:
    StripState state;
    TDateTime clock = kStart;
};

TEST_F(StripStateTest, MovingOntoAButtonHighlightsItWithItsCaption) {
    const StripMove move = StripMouseMove(state, {46, 18}, false, clock);
    EXPECT_TRUE(move.hoverChanged);
    // Nothing was highlighted before, so there is no button to paint back: 0 stands for none.
    EXPECT_EQ(move.plainButton, 0);
    EXPECT_EQ(move.highlightButton, 2);
    EXPECT_EQ(move.caption, "Выбранный");
    EXPECT_EQ(state.HoverIndex, 2);
    EXPECT_EQ(state.LastMoveTime, kStart);
}

TEST_F(StripStateTest, MovingIntoAGapReturnsTheButtonAndEmptiesTheCaption) {
    state.HoverIndex = 2;
    const StripMove move = StripMouseMove(state, {60, 18}, false, clock);
    EXPECT_TRUE(move.hoverChanged);
    EXPECT_EQ(move.plainButton, 2);
    EXPECT_EQ(move.highlightButton, 0);
    EXPECT_EQ(move.caption, "");
    EXPECT_EQ(state.HoverIndex, 0);
}

TEST_F(StripStateTest, AltChoosesTheCaptionOnlyWhenTheButtonChanges) {
    // The caption is picked when the hover changes, so Alt counts at that moment only.
    EXPECT_EQ(StripMouseMove(state, kOnButton6, true, clock).caption, "Плавный стоп");
    // Letting Alt go while resting on the button changes nothing.
    const StripMove same = StripMouseMove(state, {167, 19}, false, clock);
    EXPECT_FALSE(same.hoverChanged);
    EXPECT_EQ(StripMouseMove(state, {196, 18}, false, clock).caption, "Следующий");
}

TEST_F(StripStateTest, AnyMovementRemovesAShownBox) {
    state.HoverIndex = 6;
    state.HintShown = true;
    // The pointer is on the button already hovered: the box goes, but nothing is repainted. The
    // flag is cleared at once, so the next movement has no box to hide.
    const StripMove move = StripMouseMove(state, kOnButton6, false, clock);
    EXPECT_TRUE(move.hideHint);
    EXPECT_FALSE(move.hoverChanged);
    EXPECT_FALSE(state.HintShown);
    EXPECT_FALSE(StripMouseMove(state, kOnButton6, false, clock).hideHint);
}

TEST_F(StripStateTest, BoxIsDueOnlyAfterMoreThanThePause) {
    StripMouseMove(state, kOnButton6, false, clock);
    // The same point in both systems: 253 + 166 = 419 and 361 + 18 = 379, so the anchor five
    // pixels higher is 419, 374.
    const Point client{kStrip.left + kOnButton6.x, kStrip.top + kOnButton6.y};
    // Exactly 1000 ms is not yet enough; the comparison is strict.
    clock = AfterMs(1000);
    EXPECT_FALSE(StripHintTimerTick(state, kOnButton6, client, clock));
    clock = AfterMs(1010);
    EXPECT_TRUE(StripHintTimerTick(state, kOnButton6, client, clock));
    EXPECT_TRUE(state.HintShown);
    EXPECT_EQ(state.HintAnchor, (Point{client.x, client.y - 5}));
    EXPECT_FALSE(StripHintTimerTick(state, kOnButton6, client, clock)) << "already shown";
}

TEST_F(StripStateTest, BoxAppearsAtTheFirstTickAfterThePause) {
    // The 400 ms timer runs on its own: whatever its phase, the box comes 1000-1400 ms after rest.
    for (int phase = 0; phase < 400; phase += 25) {
        // A box still marked as shown would make every tick of the next phase return false.
        state = {};
        clock = kStart;
        StripMouseMove(state, kOnButton6, false, clock);
        int shownAt = -1;
        // With phase 200 the ticks fall at 200, 600, 1000 and 1400: the one at 1000 is refused, so
        // the box comes at 1400, the latest allowed.
        for (int tick = phase; tick < 3000 && shownAt < 0; tick += 400) {
            clock = AfterMs(tick);
            if (StripHintTimerTick(state, kOnButton6, {0, 0}, clock))
                shownAt = tick;
        }
        EXPECT_GT(shownAt, 1000) << "phase " << phase;
        EXPECT_LE(shownAt, 1400) << "phase " << phase;
    }
}

TEST_F(StripStateTest, NoBoxWhileThePointerIsOutsideTheStrip) {
    clock = AfterMs(5000);
    // One point just past each side of the 215 by 39 strip, whose last pixel is 214, 38.
    const Point outside[] = {{-1, 10}, {215, 10}, {10, -1}, {10, 39}};
    for (const Point p : outside)
        EXPECT_FALSE(StripHintTimerTick(state, p, {0, 0}, clock)) << p.x << ", " << p.y;
    // That corner belongs to no button, yet the tick succeeds: the timer looks at the strip's
    // bounds, and an empty caption is refused later, in PlaceStripHint.
    EXPECT_TRUE(StripHintTimerTick(state, {214, 38}, {0, 0}, clock));
}

TEST_F(StripStateTest, BoxSitsAboveThePointer) {
    state.HintShown = true;
    state.HintAnchor = {300, 380};
    const auto placed = PlaceStripHint(state, "Стоп", {50, 13}, kStrip);
    ASSERT_TRUE(placed);
    // Two pixels of margin surround the text: 50 + 4 wide from 298, 13 + 4 high, and the bottom
    // two below the anchor, at 382.
    EXPECT_EQ(placed->box, (Rect{298, 365, 352, 382}));
    EXPECT_EQ(placed->textOrigin, (Point{300, 367}));
    EXPECT_EQ(state.HintAnchor, (Point{300, 380}));
}

TEST_F(StripStateTest, BoxNeverReachesAboveTheStripTop) {
    state.HintShown = true;
    // Unclamped, the top would be 363 - 15 = 348, above the strip's 361, so box and anchor move
    // down by 13.
    state.HintAnchor = {300, 363};
    const auto placed = PlaceStripHint(state, "Стоп", {50, 13}, kStrip);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->box.top, kStrip.top);
    EXPECT_EQ(state.HintAnchor, (Point{300, kStrip.top + 15})) << "the stored anchor moves";
}

TEST_F(StripStateTest, BoxNeverReachesPastTheStripRight) {
    state.HintShown = true;
    // Unclamped, the box would run from 458 to 522, past the right edge at 468, so it is moved
    // left to start at 404.
    state.HintAnchor = {460, 380};
    const auto placed = PlaceStripHint(state, "Следующий", {60, 13}, kStrip);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->box, (Rect{kStrip.right - 64, 365, kStrip.right, 382}));
    EXPECT_EQ(placed->textOrigin.x, kStrip.right - 62);
}

TEST_F(StripStateTest, NoBoxForAnEmptyCaptionOrWhenNotShown) {
    state.HintShown = true;
    EXPECT_FALSE(PlaceStripHint(state, "", {0, 13}, kStrip));
    // Refusing to place a box does not mark it as hidden.
    EXPECT_TRUE(state.HintShown);
    state.HintShown = false;
    EXPECT_FALSE(PlaceStripHint(state, "Стоп", {50, 13}, kStrip));
}

} // namespace
} // namespace orbalon
