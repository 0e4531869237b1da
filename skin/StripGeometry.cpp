/*
 * Derives the strip's rectangles from a button number and a button number from a point, on one
 * 30-pixel pitch. The hit test walks the hit squares in number order, and its result is cast
 * straight to a command, so the enum must keep the buttons' numbering.
 */
#include "skin/StripGeometry.h"

#include "util/ExtSys.h"

#include <algorithm>

namespace orbalon {

namespace {

// Buttons are 30 pixels apart; the last one's paint rectangle runs on to 218.
constexpr std::int32_t kButtonPitch = 30;
constexpr std::int32_t kLastPaintRight = 218;

std::int32_t Offset(int button) {
    return kButtonPitch * (button - 1);
}

} // namespace

Rect ButtonHitRect(int button) {
    // Button 2 answers x 36 to 56; columns 57 to 65, before button 3, answer to no button.
    return {Offset(button) + 6, 9, Offset(button) + 26, 29};
}

Rect ButtonPaintRect(int button) {
    const std::int32_t right = button == kStripButtonCount ? kLastPaintRight : Offset(button) + 31;
    return {Offset(button) + 1, 0, right, kStripSize.height};
}

Rect ButtonCopyRect(int button) {
    Rect r = ButtonPaintRect(button);
    r.right = std::min(r.right, kStripPictureSize.width);
    r.bottom = std::min(r.bottom, kStripPictureSize.height);
    return r;
}

int ButtonAt(std::int32_t x, std::int32_t y) {
    for (int button = 1; button <= kStripButtonCount; ++button) {
        const Rect r = ButtonHitRect(button);
        if (IsBetween(x, r.left, r.right) && IsBetween(y, r.top, r.bottom))
            return button;
    }
    return 0;
}

StripCommand StripCommandAt(std::int32_t x, std::int32_t y) {
    return static_cast<StripCommand>(ButtonAt(x, y));
}

} // namespace orbalon
