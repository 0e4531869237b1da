#include "skin/WindowLayout.h"

#include <initializer_list>

namespace orbalon {

namespace {

// The right-hand column starts this far right of the cover.
constexpr std::int32_t kColumnGap = 15;

// The gap that spreads three buttons across the lyrics box, ends flush.
std::int32_t MediaButtonGap(const FormLayout& c) {
    return (c.TextMemo.width - 3 * c.DM_Button1.width) / 2;
}

} // namespace

bool FormCanResizeTo(std::int32_t currentWidth, std::int32_t& newWidth, std::int32_t newHeight) {
    newWidth = currentWidth;
    return newHeight + kFormFrameHeight > kFormMaxRefusedHeight;
}

void LayOutForm(FormLayout& c) {
    c.Bevel1 = c.AlbumImage;
    for (ControlPlace* chooser : {&c.TracksList, &c.MainBox, &c.AlbumBox})
        chooser->width = c.AlbumImage.width;
    c.ButtonsImage.left = c.AlbumImage.Right() + kColumnGap;
    for (ControlPlace* column : {&c.MP3InfoBox, &c.TextMemo, &c.YearLabel, &c.DM_Button1})
        column->left = c.ButtonsImage.left;
    c.DM_Button2.left = c.DM_Button1.Right() + MediaButtonGap(c);
    c.DM_Button3.left = c.DM_Button2.Right() + MediaButtonGap(c);
    c.Panel2.left = c.TextMemo.Right() - c.Panel2.width;
}

} // namespace orbalon
