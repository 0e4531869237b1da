/*
 * Points in the strip's own coordinates are turned into button numbers 1 to 7, with 0 for no
 * button, and from there into commands and captions. Each button has a small square that takes the
 * mouse and a larger rectangle that is painted; the tests pin the edges of both and the caption
 * tables that share the numbering.
 */
#include "skin/StripGeometry.h"

#include "skin/StripCaptions.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

TEST(StripGeometry, ButtonAtFollowsTheHitSquares) {
    struct Case {
        std::int32_t x, y;
        int button;
    };
    // Hit squares include their right and bottom edges: button 1 covers x 6 to 26 and y 9 to 29,
    // so 26, 29 hits while 27, 29 and 16, 30 miss.
    const Case cases[] = {
        {26, 29, 1}, {6, 9, 1},    {27, 29, 0},  {5, 20, 0},   {16, 8, 0},   {16, 30, 0},
        {46, 19, 2}, {57, 19, 0},  {66, 9, 3},   {116, 29, 4}, {136, 18, 5}, {176, 18, 6},
        {186, 9, 7}, {206, 29, 7}, {207, 18, 0}, {-1, -1, 0},  {0, 0, 0},    {214, 38, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonAt(c.x, c.y), c.button) << c.x << ", " << c.y;
}

TEST(StripGeometry, RectanglesOfFirstAndLastButton) {
    EXPECT_EQ(ButtonHitRect(1), (Rect{6, 9, 26, 29}));
    EXPECT_EQ(ButtonHitRect(7), (Rect{186, 9, 206, 29}));
    // Paint rectangles start at 1 + 30 * (button - 1), which gives 151 for button 6; the last is
    // 37 wide instead of 30.
    EXPECT_EQ(ButtonPaintRect(1), (Rect{1, 0, 31, 39}));
    EXPECT_EQ(ButtonPaintRect(6), (Rect{151, 0, 181, 39}));
    EXPECT_EQ(ButtonPaintRect(7), (Rect{181, 0, 218, 39}));
    // Only the picture's own columns are copied: 215-217 lie beyond it.
    EXPECT_EQ(ButtonCopyRect(7), (Rect{181, 0, 215, 39}));
    EXPECT_EQ(ButtonCopyRect(3), ButtonPaintRect(3));
}

TEST(StripGeometry, PaintRectanglesTileTheShownColumns) {
    // Each left edge equals its neighbour's right edge, so no column between buttons is skipped or
    // painted twice. Button 1 has no left neighbour, hence the start at 2.
    for (int button = 2; button <= kStripButtonCount; ++button)
        EXPECT_EQ(ButtonPaintRect(button).left, ButtonPaintRect(button - 1).right);
}

TEST(StripGeometry, ReleaseRunsTheCommandOfTheButtonUnderIt) {
    EXPECT_EQ(StripCommandAt(136, 18), StripCommand::Pause);
    EXPECT_EQ(StripCommandAt(16, 18), StripCommand::Previous);
    EXPECT_EQ(StripCommandAt(196, 18), StripCommand::Next);
    // Button 2 ends at x 56 and button 3 begins at 66, so 60 is in the gap.
    EXPECT_EQ(StripCommandAt(60, 18), StripCommand::None);
}

TEST(StripCaptions, TablesHoldTheCommandNames) {
    const char* const plain[] = {"",           "Предыдущий", "Выбранный", "Весь альбом",
                                 "Отмеченные", "Пауза",      "Стоп",      "Следующий"};
    const char* const alt[] = {"",
                               "Предыдущий отсюда",
                               "Добавить выбранный",
                               "Добавить весь альбом",
                               "Добавить отмеченные",
                               "Пауза",
                               "Плавный стоп",
                               "Следующий отсюда"};
    // Eight entries for seven buttons: index 0 is no button and has an empty caption.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(StripCaption(i, false), plain[i]);
        EXPECT_EQ(StripCaption(i, true), alt[i]);
    }
    // Just outside either end the answer is an empty caption, not a read past the table.
    for (const int outside : {-1, 8})
        EXPECT_EQ(StripCaption(outside, true), "") << outside;
}

} // namespace
} // namespace orbalon
