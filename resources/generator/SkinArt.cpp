// Draws the two command-strip pictures and the window icon:
//   orbalon-skin-art FOLDER
// writes FOLDER/NormalButtons.png and FOLDER/OnButtons.png (215 x 40, 8 bits per pixel with a
// palette, one palette for both; the second with a green ring on every button) and
// FOLDER/orbalon.png (64 x 64), and the same icon at the desktop's usual sizes as
// FOLDER/icons/hicolor/NxN/apps/orbalon.png. Everything is drawn four times larger and scaled
// down, which gives smooth edges while straight edges on whole pixels stay sharp.

#include "resources/generator/PaletteQuantizer.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>
#include <cstdio>
#include <string>

namespace {

using orbalon::ToIndexed8;

// The 215 x 40 strip is therefore painted on a canvas of 860 x 160.
constexpr int kSupersample = 4;
constexpr int kStripWidth = 215, kStripHeight = 40;
constexpr double kButtonCentreY = 18.5;
// DrawStrip reads this and kSymbols with the same index, so both must keep the same length and
// order. The centres are 30 pixels apart, except for the last gap of 31.
constexpr std::array<double, 7> kButtonCentresX = {16, 46, 76, 106, 136, 166, 197};
// The outer radius belongs to the first and last buttons and is the smaller one. Two inner buttons
// side by side take 14.5 + 14.5 = 29 of the 30 pixels between their centres, which leaves 1 pixel
// free.
constexpr double kOuterRadius = 12.5, kInnerRadius = 14.5;

enum class Symbol { Previous, Play, PlayYellow, PlayRed, Pause, Stop, Next };
constexpr std::array<Symbol, 7> kSymbols = {Symbol::Previous, Symbol::Play,  Symbol::PlayYellow,
                                            Symbol::PlayRed,  Symbol::Pause, Symbol::Stop,
                                            Symbol::Next};

const QColor kInk(18, 20, 30);
const QColor kYellowMark(255, 214, 0);
const QColor kRedMark(222, 28, 28);
const QColor kRing(40, 236, 64);

// base and tip are horizontal offsets from the centre: 0 and -6 put the upright edge at the centre
// and the point 6 pixels to its left.
QPolygonF Triangle(QPointF c, double base, double tip) {
    // Pointing right when tip > base, left otherwise; 11 pixels high.
    return QPolygonF({QPointF(c.x() + base, c.y() - 5.5), QPointF(c.x() + base, c.y() + 5.5),
                      QPointF(c.x() + tip, c.y())});
}

QPainterPath SymbolPath(Symbol symbol, QPointF c) {
    QPainterPath path;
    // With this rule overlapping shapes stay solid, where the default odd-even rule would cut a
    // hole.
    path.setFillRule(Qt::WindingFill);
    switch (symbol) {
    case Symbol::Previous:
        // The two arrowheads span -6 to 6, and the tip of the right one touches the upright edge
        // of the left one.
        path.addPolygon(Triangle(c, 0, -6));
        path.addPolygon(Triangle(c, 6, 0));
        break;
    case Symbol::Next:
        path.addPolygon(Triangle(c, -6, 0));
        path.addPolygon(Triangle(c, 0, 6));
        break;
    case Symbol::Play:
        // Reaches further right than left, because a triangle's weight lies near its upright edge:
        // its centre of area is at -0.5.
        path.addPolygon(Triangle(c, -3.5, 5.5));
        break;
    case Symbol::PlayYellow:
    case Symbol::PlayRed:
        // The same triangle moved 2 pixels left, to make room for the coloured mark at the lower
        // right.
        path.addPolygon(Triangle(c, -5.5, 3.5));
        break;
    case Symbol::Pause:
        // The bars cover -5 to -1.5 and 1.5 to 5, leaving a gap of 3 pixels about the centre.
        path.addRect(QRectF(c.x() - 5, c.y() - 5.5, 3.5, 11));
        path.addRect(QRectF(c.x() + 1.5, c.y() - 5.5, 3.5, 11));
        break;
    case Symbol::Stop:
        path.addRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
        break;
    }
    return path;
}

void DrawMark(QPainter& p, Symbol symbol, QPointF c) {
    if (symbol != Symbol::PlayYellow && symbol != Symbol::PlayRed)
        return;
    const QPointF centre(c.x() + 5, c.y() + 4.5);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(symbol == Symbol::PlayYellow ? kYellowMark : kRedMark);
    p.drawEllipse(centre, 3.2, 3.2);
}

void DrawShadow(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    // Circles are laid from the largest and faintest (r + 1.8, alpha 22) to the smallest and
    // darkest (r + 0.3, alpha 52). They add up where they overlap, so the shadow fades outwards.
    for (int k = 3; k >= 0; --k) {
        p.setBrush(QColor(0, 0, 0, 22 + 10 * (3 - k)));
        p.drawEllipse(c + QPointF(0.7, 1.5), r + 0.3 + 0.5 * k, r + 0.3 + 0.5 * k);
    }
}

void DrawBody(QPainter& p, QPointF c, double r) {
    // The light spot sits up and to the left. The far rim is about 1.53 r from it, so nearly the
    // whole run of colours shows on the face.
    QRadialGradient body(c + QPointF(-0.35 * r, -0.4 * r), 1.5 * r);
    body.setColorAt(0.0, QColor(242, 249, 255));
    body.setColorAt(0.45, QColor(172, 214, 246));
    body.setColorAt(0.85, QColor(106, 166, 226));
    body.setColorAt(1.0, QColor(82, 142, 206));
    p.setPen(QPen(QColor(48, 98, 158), 0.9));
    p.setBrush(body);
    // Half the pen's width is taken off the radius, so the outline's outer edge falls on r.
    p.drawEllipse(c, r - 0.45, r - 0.45);

    // The gloss on the upper half.
    QLinearGradient gloss(c.x(), c.y() - 0.85 * r, c.x(), c.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 160));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QPointF(c.x(), c.y() - 0.42 * r), 0.66 * r, 0.4 * r);
}

void DrawRing(QPainter& p, QPointF c, double r) {
    // DrawBody leaves its gloss brush set, and without this each ellipse would be filled with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 120, 20), 0.8));
    p.drawEllipse(c, r - 0.45, r - 0.45);
    p.setPen(QPen(kRing, 2.4));
    // Covers r - 3.1 to r - 0.7. The dark line outside and the pale one inside each overlap it
    // slightly, so no body colour shows between them.
    p.drawEllipse(c, r - 1.9, r - 1.9);
    p.setPen(QPen(QColor(190, 255, 190, 140), 0.8));
    p.drawEllipse(c, r - 3.4, r - 3.4);
}

void DrawSymbol(QPainter& p, Symbol symbol, QPointF c) {
    const QPainterPath path = SymbolPath(symbol, c);
    // A light edge below and right: the symbol looks pressed into the face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawPath(path.translated(0.5, 0.75));
    p.setBrush(kInk);
    p.drawPath(path);
    // Comes last because the mark lies over the symbol's lower right corner.
    DrawMark(p, symbol, c);
}

// Each layer covers the one before: the ring must follow the body, and the symbol must follow
// both.
void DrawButton(QPainter& p, Symbol symbol, QPointF c, double r, bool highlighted) {
    DrawShadow(p, c, r);
    DrawBody(p, c, r);
    if (highlighted)
        DrawRing(p, c, r);
    DrawSymbol(p, symbol, c);
}

void DrawBar(QPainter& p) {
    QLinearGradient bar(0, 0, 0, kStripHeight - 1);
    bar.setColorAt(0.0, QColor(178, 190, 170));
    bar.setColorAt(0.5, QColor(146, 160, 140));
    bar.setColorAt(1.0, QColor(116, 130, 112));
    p.fillRect(QRectF(0, 0, kStripWidth, kStripHeight), bar);
    p.fillRect(QRectF(0, 0, kStripWidth, 1), QColor(202, 212, 196));
    p.fillRect(QRectF(0, kStripHeight - 2, kStripWidth, 2), QColor(84, 96, 80));
}

// A canvas kSupersample times the size, already scaled so that drawing uses final pixels.
QImage BigCanvas(int width, int height) {
    QImage big(width * kSupersample, height * kSupersample, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the icon does not paint its corners.
    big.fill(Qt::transparent);
    return big;
}

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kSupersample, kSupersample);
}

QImage Shrink(const QImage& big, int width, int height) {
    return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage DrawStrip(bool highlighted) {
    QImage big = BigCanvas(kStripWidth, kStripHeight);
    {
        // The inner block ends the painter before the canvas is read for shrinking.
        QPainter p(&big);
        Prepare(p);
        DrawBar(p);
        for (std::size_t i = 0; i < kButtonCentresX.size(); ++i) {
            const bool outer = i == 0 || i + 1 == kButtonCentresX.size();
            DrawButton(p, kSymbols[i], QPointF(kButtonCentresX[i], kButtonCentreY),
                       outer ? kOuterRadius : kInnerRadius, highlighted);
        }
    }
    // The bar fills the whole strip, so dropping the alpha channel loses nothing.
    return Shrink(big, kStripWidth, kStripHeight).convertToFormat(QImage::Format_RGB32);
}

constexpr int kWindowIconSize = 64;
constexpr std::array<int, 8> kThemeIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

QImage DrawIcon(int size) {
    constexpr double kUnits = 32; // the icon is drawn on a 32 x 32 grid
    QImage big = BigCanvas(size, size);
    {
        QPainter p(&big);
        Prepare(p);
        // Multiplies with the scale set by Prepare: at size 64 one grid unit is 2 final pixels, or
        // 8 on the canvas.
        p.scale(size / kUnits, size / kUnits);
        // Placed a little above and left of the grid's centre at 16, because the shadow falls to
        // the lower right.
        DrawButton(p, Symbol::Play, QPointF(15.6, 15.2), 14, true);
    }
    // Keeps the alpha channel, unlike the strips, so the area around the round button stays
    // transparent.
    return Shrink(big, size, size).convertToFormat(QImage::Format_ARGB32);
}

bool Save(const QImage& image, const std::string& folder, const char* name) {
    const std::string path = folder + "/" + name;
    // Qt's PNG quality runs from 100, uncompressed, down to 0, so 9 asks for strong compression;
    // the pixels are unchanged either way.
    if (image.save(QString::fromStdString(path), "PNG", 9))
        return true;
    std::fprintf(stderr, "orbalon-skin-art: cannot write %s\n", path.c_str());
    return false;
}

// The icon theme's folders: FOLDER/icons/hicolor/NxN/apps/orbalon.png.
bool SaveThemeIcons(const std::string& folder) {
    for (const int size : kThemeIconSizes) {
        const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        const std::string apps = folder + "/icons/hicolor/" + dimensions + "/apps";
        // The folder and its missing parents are made before the icon is saved into it; one that
        // exists already counts as success.
        if (!QDir().mkpath(QString::fromStdString(apps)) ||
            !Save(DrawIcon(size), apps, "orbalon.png"))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbalon-skin-art FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Both strips go through in one call, since separate calls would give each its own palette.
    const QList<QImage> strips = ToIndexed8({DrawStrip(false), DrawStrip(true)});
    // The first failure skips the remaining files and gives exit code 1. FOLDER must already
    // exist, as the first save creates no folder.
    const bool saved =
        Save(strips[0], folder, "NormalButtons.png") && Save(strips[1], folder, "OnButtons.png") &&
        Save(DrawIcon(kWindowIconSize), folder, "orbalon.png") && SaveThemeIcons(folder);
    return saved ? 0 : 1;
}
