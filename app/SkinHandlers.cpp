// The skin's handlers: the command strip's pointer and timer events (hover highlighting, the
// delayed caption box, the commands run on release), its painting, and the window's paint, size
// check and layout pass.
//
// The strip paints inside the window's paint on its surface; outside it, a paint call has the
// window repaint its rectangle at once, and the paint then draws the strip as the session's strip
// state stands.

#include "app/DM_Button.h"
#include "app/EventDispatch.h"
#include "app/Main.h"
#include "skin/NoiseTile.h"
#include "skin/StripGeometry.h"
#include "skin/WindowLayout.h"

#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <utility>

namespace orbalon {

namespace {

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Point ToPoint(const QPoint& p) {
    return {p.x(), p.y()};
}

QPixmap NoisePixmap(std::mt19937& random) {
    const NoiseTile tile(random);
    QImage image(kNoiseTileSize, kNoiseTileSize, QImage::Format_RGB32);
    for (int x = 0; x < kNoiseTileSize; ++x)
        for (int y = 0; y < kNoiseTileSize; ++y) {
            const int grey = tile.Grey(x, y);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return QPixmap::fromImage(image);
}

ControlPlace PlaceOf(const QWidget* w) {
    return {w->x(), w->y(), w->width(), w->height()};
}

void SetPlace(QWidget* w, const ControlPlace& p) {
    w->setGeometry(p.left, p.top, p.width, p.height);
}

} // namespace

// --- The strip's events ----------------------------------------------------------------------

void TForm1::ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    const StripMove move = session_.PointerOverStrip({x, y}, shift.testFlag(Qt::AltModifier));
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
    Command(StripCommandAt(x, y));
}

void TForm1::StripCellPress(int cell) {
    const QPoint centre = ButtonsImage->CellRect(cell).center();
    RunHandler([&] {
        Render(session_.PressCell(StripCommandAt(centre.x(), centre.y()), CurrentInput()));
    });
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {
    const QPoint p = ButtonsImage->mapFromGlobal(QCursor::pos());
    ButtonsImageMouseMove(Qt::NoModifier, p.x(), p.y());
}

void TForm1::ButtonsHintTimerTimer() {
    const QPoint inStrip = ButtonsImage->mapFromGlobal(QCursor::pos());
    const QPoint inClient = mapFromGlobal(QCursor::pos());
    if (session_.StripHintDue(ToPoint(inStrip), ToPoint(inClient)))
        DrawStripHint();
}

// --- The strip's painting --------------------------------------------------------------------

// Copies the button's rectangle from the picture the hidden picture control holds.
void TForm1::CopyButton(int button, const QLabel* picture) {
    if (button == 0)
        return;
    const QRect source = ToQRect(ButtonCopyRect(button));
    const QRect target = source.translated(ButtonsImage->pos());
    if (Canvas == nullptr) {
        repaint(target);
        return;
    }
    Canvas->drawPixmap(target, picture->pixmap(), source);
}

void TForm1::PaintButton(int button) {
    CopyButton(button, NormalBtnImage);
}

void TForm1::PaintButtonOn(int button) {
    CopyButton(button, OnBtnImage);
}

void TForm1::PaintStrip() {
    if (Canvas == nullptr) {
        repaint(ToQRect(ButtonCopyRect(1))
                    .united(ToQRect(ButtonCopyRect(kStripButtonCount)))
                    .translated(ButtonsImage->pos()));
        return;
    }
    for (int button = 1; button <= kStripButtonCount; ++button) {
        if (button == session_.HoveredButton())
            PaintButtonOn(button);
        else
            PaintButton(button);
    }
}

void TForm1::DrawStripHint() {
    const QFontMetrics metrics(font());
    const Size text{metrics.horizontalAdvance(StripHint), metrics.height()};
    const QRect strip = ButtonsImage->geometry();
    const auto placed = session_.StripHintPlace(
        StripHint.toStdString(), text,
        {strip.left(), strip.top(), strip.left() + strip.width(), strip.top() + strip.height()});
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

// --- The window's paint and layout -----------------------------------------------------------

void TForm1::FormPaint() {
    // A new pattern for every paint, as the tile control's picture.
    Image3->setPixmap(NoisePixmap(Random));
    const QPixmap tile = Image3->pixmap();
    for (const Rect& place : NoiseTilePlaces(width(), height()))
        Canvas->drawPixmap(place.left, place.top, tile);
    PaintStrip();
    DrawStripHint();
}

void TForm1::FormCanResize(int& newWidth, int& newHeight, bool& accept) {
    accept = FormCanResizeTo(width(), newWidth, newHeight);
}

void TForm1::FormResize() {
    // The controls the layout pass works on, each with its slot in FormLayout.
    FormLayout layout;
    const std::pair<QWidget*, ControlPlace*> controls[] = {
        {AlbumImage, &layout.AlbumImage}, {Bevel1, &layout.Bevel1},
        {TracksList, &layout.TracksList}, {MainBox, &layout.MainBox},
        {AlbumBox, &layout.AlbumBox},     {ButtonsImage, &layout.ButtonsImage},
        {MP3InfoBox, &layout.MP3InfoBox}, {TextMemo, &layout.TextMemo},
        {YearLabel, &layout.YearLabel},   {DM_Button1, &layout.DM_Button1},
        {DM_Button2, &layout.DM_Button2}, {DM_Button3, &layout.DM_Button3},
        {Panel2, &layout.Panel2}};
    for (const auto& [control, place] : controls)
        *place = PlaceOf(control);
    LayOutForm(layout);
    for (const auto& [control, place] : controls)
        SetPlace(control, *place);
}

} // namespace orbalon
