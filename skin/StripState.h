#pragma once

// The command strip's hover and caption-box state, and the decisions its pointer and timer events
// take. The window applies the outcome: it paints, it holds the caption text, it reads the pointer.

#include "skin/StripGeometry.h"
#include "util/ExtSys.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbalon {

// The pause the pointer must rest before the caption box appears (the application's hint pause).
inline constexpr std::int64_t kStripHintPauseMs = 1000;

struct StripState {
    std::uint8_t HoverIndex = 0; // button under the pointer; 0 = none
    bool HintShown = false;      // the caption box is on the window
    TDateTime LastMoveTime = 0;  // local time of the last pointer movement seen
    Point HintAnchor;            // window client coordinates that place the caption box
};

// What one pointer movement asks of the window, in this order: when hideHint, remove the caption
// box and repaint the strip as it stands; then, when hoverChanged, paint plainButton plain, take
// caption as the strip's caption and paint highlightButton highlighted (0 = nothing to paint).
struct StripMove {
    bool hideHint = false;
    bool hoverChanged = false;
    int plainButton = 0;
    int highlightButton = 0;
    std::string_view caption;
};

// A movement to p (strip coordinates) at local time now, with Alt held or not: stamps LastMoveTime,
// drops HintShown, follows the hovered button. The caption is chosen only when the button changes.
StripMove StripMouseMove(StripState& state, Point p, bool altHeld, TDateTime now);

// A timer tick at local time now with the pointer at inStrip (strip coordinates) and inClient
// (window client coordinates). True when the caption box is due now: the pointer rests inside the
// strip, longer than kStripHintPauseMs since the last movement, and no box is shown. Then HintShown
// is set and HintAnchor is put 5 pixels above the pointer.
bool StripHintTimerTick(StripState& state, Point inStrip, Point inClient, TDateTime now);

struct StripHintBox {
    Rect box;         // right and bottom excluded
    Point textOrigin; // top-left of the caption text
};

// Where the caption box goes for a caption of textSize pixels, with strip the strip's place in
// client coordinates (right and bottom excluded). Nothing while no box is shown or the caption is
// empty. The box never reaches above the strip's top: the stored HintAnchor moves down instead;
// nor past its right edge: the box moves left.
std::optional<StripHintBox> PlaceStripHint(StripState& state, std::string_view caption,
                                           Size textSize, Rect strip);

} // namespace orbalon
