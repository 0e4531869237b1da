/*
 * The window's control places are computed on a plain FormLayout, with no window needed.
 * LayOutForm rewrites the layout in place, setting the right-hand column from the cover's
 * position; it is run on the creation values and again after the anchors have moved things, since
 * repeated passes must not drift. The resize rule is checked separately.
 */
#include "skin/WindowLayout.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

// The controls as the window creates them.
FormLayout DesignLayout() {
    FormLayout c;
    // These are inputs, not results: the column starts at 216 and Bevel1 is far from the cover, so
    // a pass that did nothing would be noticed.
    c.AlbumImage = {8, 169, 230, 230};
    c.Bevel1 = {296, 0, 50, 50};
    c.TracksList = {8, 56, 201, 112};
    c.MainBox = {8, 8, 201, 21};
    c.AlbumBox = {8, 32, 201, 21};
    c.ButtonsImage = {224, 361, 215, 39};
    c.MP3InfoBox = {216, 260, 305, 97};
    c.TextMemo = {216, 64, 305, 196};
    c.YearLabel = {216, 8, 201, 13};
    c.DM_Button1 = {216, 32, 75, 25};
    c.DM_Button2 = {328, 32, 75, 25};
    c.DM_Button3 = {440, 32, 75, 25};
    c.Panel2 = {448, 361, 73, 33};
    return c;
}

// Checks the columns and the bevel only, so it holds at any window height. The cover ends at 8 +
// 230 = 238, and the column begins 15 further on, at 253; the third button and the memo both end
// at 558.
void ExpectDesignColumns(const FormLayout& c) {
    EXPECT_EQ(c.Bevel1, c.AlbumImage);
    for (const ControlPlace& chooser : {c.TracksList, c.MainBox, c.AlbumBox})
        EXPECT_EQ(chooser.width, 230);
    for (const ControlPlace& column :
         {c.ButtonsImage, c.MP3InfoBox, c.TextMemo, c.YearLabel, c.DM_Button1})
        EXPECT_EQ(column.left, 253);
    EXPECT_EQ(c.DM_Button2.left, 368);
    EXPECT_EQ(c.DM_Button3.left, 483);
    EXPECT_EQ(c.DM_Button3.Right(), c.TextMemo.Right());
    EXPECT_EQ(c.Panel2.left, 485);
}

TEST(WindowLayout, FirstPassPlacesTheColumnBesideTheCover) {
    FormLayout c = DesignLayout();
    LayOutForm(c);
    ExpectDesignColumns(c);
    EXPECT_EQ(c.Bevel1, (ControlPlace{8, 169, 230, 230}));
    EXPECT_EQ(c.ButtonsImage.top, 361) << "no vertical change";
}

TEST(WindowLayout, PassAfterGrowingKeepsTheColumnAndFollowsTheCover) {
    FormLayout c = DesignLayout();
    LayOutForm(c);
    // What the anchors do to a window 60 pixels taller.
    for (ControlPlace* moved : {&c.AlbumImage, &c.ButtonsImage, &c.MP3InfoBox, &c.Panel2})
        moved->top += 60;
    // These two stretch instead of moving, so the pass must leave their new height alone.
    for (ControlPlace* grown : {&c.TextMemo, &c.TracksList})
        grown->height += 60;
    const FormLayout anchored = c;
    LayOutForm(c);
    ExpectDesignColumns(c);
    // The cover's 169 plus the 60 added above; the bevel was not moved by hand, so only the pass
    // can have brought it there.
    EXPECT_EQ(c.Bevel1.top, 229);
    EXPECT_EQ(c.TextMemo.height, anchored.TextMemo.height);
    EXPECT_EQ(c.MP3InfoBox.top, anchored.MP3InfoBox.top);
    // Once more with nothing changed: a pass that added an offset instead of setting positions
    // would push the column further right.
    LayOutForm(c);
    ExpectDesignColumns(c);
}

TEST(WindowLayout, SizeRuleKeepsTheWidthAndAMinimumHeight) {
    struct Case {
        std::int32_t height;
        bool taken;
    };
    // 416 is the last height refused and 417 the first accepted.
    const Case cases[] = {{405, false}, {416, false}, {417, true}, {900, true}, {0, false}};
    for (const Case& c : cases) {
        // Starts wrong on purpose: the width must be set back to the fixed one even when the
        // height is refused.
        std::int32_t width = 700;
        EXPECT_EQ(FormCanResizeTo(kFormClientWidth, width, c.height), c.taken) << c.height;
        EXPECT_EQ(width, kFormClientWidth);
    }
}

} // namespace
} // namespace orbalon
