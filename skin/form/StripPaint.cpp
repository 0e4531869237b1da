// Painting the command strip and its caption box. Inside the window's paint these draw on its
// surface; outside it they have the window repaint their rectangles at once, and the paint then
// draws the strip as its state stands.

#include "app/Main.h"
#include "skin/StripGeometry.h"
#include "skin/StripState.h"
#include "skin/form/SkinForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace orbalon {

namespace {

// Copies the button's rectangle from the picture the hidden picture control holds.
void CopyButton(TForm1& form, int button, const QLabel* holder) {
    if (button == 0)
        return;
    const QRect source = ToQRect(ButtonCopyRect(button));
    const QRect target = source.translated(form.ButtonsImage->pos());
    if (form.Canvas == nullptr) {
        form.repaint(target);
        return;
    }
    form.Canvas->drawPixmap(target, holder->pixmap(), source);
}

} // namespace

void TForm1::PaintButton(int button) {
    CopyButton(*this, button, NormalBtnImage);
}

void TForm1::PaintButtonOn(int button) {
    CopyButton(*this, button, OnBtnImage);
}

void TForm1::PaintStrip() {
    if (Canvas == nullptr) {
        repaint(ToQRect(ButtonCopyRect(1))
                    .united(ToQRect(ButtonCopyRect(kStripButtonCount)))
                    .translated(ButtonsImage->pos()));
        return;
    }
    for (int button = 1; button <= kStripButtonCount; ++button) {
        if (button == HoverIndex)
            PaintButtonOn(button);
        else
            PaintButton(button);
    }
}

void TForm1::HideStripHint() {
    HintShown = false;
    PaintStrip();
}

void TForm1::DrawStripHint() {
    const QFontMetrics metrics(font());
    const Size text{metrics.horizontalAdvance(StripHint), metrics.height()};
    const QRect strip = ButtonsImage->geometry();
    StripState state = StripStateOf(*this);
    const auto placed = PlaceStripHint(
        state, StripHint.toStdString(), text,
        {strip.left(), strip.top(), strip.left() + strip.width(), strip.top() + strip.height()});
    StoreStripState(*this, state);
    if (!placed)
        return;
    const QRect box = ToQRect(placed->box);
    if (Canvas == nullptr) {
        repaint(box);
        return;
    }
    Canvas->save();
    Canvas->fillRect(box, QToolTip::palette().color(QPalette::ToolTipBase));
    Canvas->setClipRect(box, Qt::IntersectClip);
    Canvas->setFont(font());
    Canvas->setPen(palette().color(QPalette::WindowText));
    Canvas->drawText(QRect(placed->textOrigin.x, placed->textOrigin.y, text.width, text.height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, StripHint);
    Canvas->setPen(Qt::black);
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawRect(box.adjusted(0, 0, -1, -1));
    Canvas->restore();
}

} // namespace orbalon
