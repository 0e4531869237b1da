/*
 * Decides when the strip's highlight and caption box change, without touching a window. A movement
 * restamps the time and drops the box, a timer tick raises it once the pointer has rested, and
 * placement turns the stored anchor into a rectangle. They share the caller's StripState, so the
 * caller has to keep what they change for the next event.
 */
#include "skin/StripState.h"

#include "skin/StripCaptions.h"
#include "util/ExtSys.h"

namespace orbalon {

namespace {

// The box is this much larger than its caption on every side.
constexpr std::int32_t kHintMargin = 2;
// The anchor sits this far above the pointer.
constexpr std::int32_t kHintLift = 5;

bool InsideStrip(Point p) {
    return IsBetween(p.x, 0, kStripSize.width - 1) && IsBetween(p.y, 0, kStripSize.height - 1);
}

} // namespace

StripMove StripMouseMove(StripState& state, Point p, bool altHeld, TDateTime now) {
    StripMove move;
    state.LastMoveTime = now;
    if (state.HintShown) {
        state.HintShown = false;
        move.hideHint = true;
    }
    const int button = ButtonAt(p.x, p.y);
    if (button == state.HoverIndex)
        return move;
    move.hoverChanged = true;
    move.plainButton = state.HoverIndex;
    state.HoverIndex = static_cast<std::uint8_t>(button);
    move.highlightButton = button;
    move.caption = StripCaption(button, altHeld);
    return move;
}

bool StripHintTimerTick(StripState& state, Point inStrip, Point inClient, TDateTime now) {
    if (state.HintShown || !InsideStrip(inStrip))
        return false;
    // A rest of exactly 1000 ms is still too short.
    if (MsBetween(state.LastMoveTime, now) <= kStripHintPauseMs)
        return false;
    state.HintAnchor = {inClient.x, inClient.y - kHintLift};
    state.HintShown = true;
    return true;
}

std::optional<StripHintBox> PlaceStripHint(StripState& state, std::string_view caption,
                                           Size textSize, Rect strip) {
    if (caption.empty() || !state.HintShown)
        return std::nullopt;
    const std::int32_t w = textSize.width, h = textSize.height;
    Point& anchor = state.HintAnchor;
    // With strip.top 100, h 13 and anchor.y 110 the box would start at 95; the anchor moves to 115
    // and the box spans 100 to 117. The move is kept in the state, so later placements start from
    // it.
    if (anchor.y - h - kHintMargin < strip.top)
        anchor.y = strip.top + h + kHintMargin;
    Rect box{anchor.x - kHintMargin, anchor.y - h - kHintMargin, anchor.x + w + kHintMargin,
             anchor.y + kHintMargin};
    if (box.right > strip.right) {
        const std::int32_t overshoot = box.right - strip.right;
        box.left -= overshoot;
        box.right -= overshoot;
    }
    const std::int32_t boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    return StripHintBox{box, {box.left + (boxWidth - w) / 2, box.top + (boxHeight - h) / 2}};
}

} // namespace orbalon
