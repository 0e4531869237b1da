// The window's paint, size check and layout pass.

#include "app/Main.h"
#include "skin/DM_Button.h"
#include "skin/NoiseTile.h"
#include "skin/WindowLayout.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace orbalon {

namespace {

// The pixels are set in a QImage, which allows it, and converted once at the end. One grey value
// fills all three channels, so the pattern has no tint.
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

// The controls the layout pass works on, each with its slot in FormLayout.
template <typename Visit> void ForEachLaidOutControl(TForm1& f, FormLayout& c, Visit visit) {
    // Reading and writing both go through this one list, so a control and its slot cannot be
    // paired differently in the two passes.
    visit(f.AlbumImage, c.AlbumImage);
    visit(f.Bevel1, c.Bevel1);
    visit(f.TracksList, c.TracksList);
    visit(f.MainBox, c.MainBox);
    visit(f.AlbumBox, c.AlbumBox);
    visit(f.ButtonsImage, c.ButtonsImage);
    visit(f.MP3InfoBox, c.MP3InfoBox);
    visit(f.TextMemo, c.TextMemo);
    visit(f.YearLabel, c.YearLabel);
    visit(f.DM_Button1, c.DM_Button1);
    visit(f.DM_Button2, c.DM_Button2);
    visit(f.DM_Button3, c.DM_Button3);
    visit(f.Panel2, c.Panel2);
}

} // namespace

// Paints from back to front: the noise, the buttons, then the caption box, which the strip would
// cover if it came later. Canvas must be set by now, as the tiles are drawn through it directly.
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
    // The width is put back even when the height is refused. A height of 416 counts as 443 with
    // the frame and is refused; 417 is accepted.
    accept = FormCanResizeTo(width(), newWidth, newHeight);
}

void TForm1::FormResize() {
    FormLayout layout;
    // All places are read before any is set, so the layout is computed from one consistent set of
    // rectangles.
    ForEachLaidOutControl(*this, layout, [](QWidget* w, ControlPlace& p) { p = PlaceOf(w); });
    LayOutForm(layout);
    ForEachLaidOutControl(*this, layout, [](QWidget* w, const ControlPlace& p) { SetPlace(w, p); });
}

} // namespace orbalon
