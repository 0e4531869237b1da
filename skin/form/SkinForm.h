#pragma once

// What the window's strip and paint handlers share: the strip's state as the core sees it, and
// the strip's place in the window.

#include "app/Main.h"
#include "skin/StripState.h"

#include <QRect>

namespace orbalon {

inline StripState StripStateOf(const TForm1& form) {
    return {form.HoverIndex,
            form.HintShown,
            form.LastMoveTime,
            {form.HintAnchor.x(), form.HintAnchor.y()}};
}

inline void StoreStripState(TForm1& form, const StripState& state) {
    form.HoverIndex = state.HoverIndex;
    form.HintShown = state.HintShown;
    form.LastMoveTime = state.LastMoveTime;
    form.HintAnchor = QPoint(state.HintAnchor.x, state.HintAnchor.y);
}

inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace orbalon
