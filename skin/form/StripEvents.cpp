// The command strip's pointer and timer events: hover highlighting, the delayed caption box and
// the commands run on release.

#include "app/Main.h"
#include "skin/StripGeometry.h"
#include "skin/StripState.h"
#include "skin/form/SkinForm.h"

#include <QCursor>

namespace orbalon {

void TForm1::ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    StripState state = StripStateOf(*this);
    const StripMove move = StripMouseMove(state, {x, y}, shift.testFlag(Qt::AltModifier));
    // The state goes first: a repaint outside the window's paint draws the strip as it stands.
    StoreStripState(*this, state);
    if (move.hideHint)
        PaintStrip();
    if (!move.hoverChanged)
        return;
    PaintButton(move.plainButton);
    StripHint = QString::fromUtf8(move.caption.data(), static_cast<qsizetype>(move.caption.size()));
    // The strip's hint is its accessible name, as for every control with a hint.
    ButtonsImage->setAccessibleName(StripHint);
    PaintButtonOn(move.highlightButton);
}

void TForm1::ButtonsImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    switch (StripCommandAt(x, y)) {
    case StripCommand::None:
        break;
    case StripCommand::Previous:
        SPeedButton6Click();
        break;
    case StripCommand::Selected:
        PlayActionExecute();
        break;
    case StripCommand::WholeAlbum:
        SpeedButton2Click();
        break;
    case StripCommand::Checked:
        SpeedButton3Click();
        break;
    case StripCommand::Pause:
        SPeedButton4Click();
        break;
    case StripCommand::Stop:
        SPeedButton5Click();
        break;
    case StripCommand::Next:
        SPeedButton7Click();
        break;
    }
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {
    const QPoint p = ButtonsImage->mapFromGlobal(QCursor::pos());
    ButtonsImageMouseMove(Qt::NoModifier, p.x(), p.y());
}

void TForm1::ButtonsHintTimerTimer() {
    const QPoint inStrip = ButtonsImage->mapFromGlobal(QCursor::pos());
    const QPoint inClient = mapFromGlobal(QCursor::pos());
    StripState state = StripStateOf(*this);
    if (!StripHintTimerTick(state, {inStrip.x(), inStrip.y()}, {inClient.x(), inClient.y()}))
        return;
    StoreStripState(*this, state);
    DrawStripHint();
}

} // namespace orbalon
