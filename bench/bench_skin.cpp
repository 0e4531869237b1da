// One background paint of the window at its design size: a fresh noise tile, then the tile laid
// over the whole client area, as every repaint does before the strip goes on top.

#include "skin/NoiseTile.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <random>

namespace {

QImage TileImage(const orbalon::NoiseTile& tile) {
    QImage image(orbalon::kNoiseTileSize, orbalon::kNoiseTileSize, QImage::Format_RGB32);
    for (int x = 0; x < orbalon::kNoiseTileSize; ++x)
        for (int y = 0; y < orbalon::kNoiseTileSize; ++y) {
            const int grey = tile.Grey(x, y);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

void Background_NoiseTile(benchmark::State& state) {
    std::mt19937 random(1);
    for (auto _ : state) {
        const orbalon::NoiseTile tile(random);
        benchmark::DoNotOptimize(tile.Grey(49, 49));
    }
}
BENCHMARK(Background_NoiseTile);

void Background_Paint(benchmark::State& state) {
    std::mt19937 random(1);
    QImage window(571, 405, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage tile = TileImage(orbalon::NoiseTile(random));
        QPainter painter(&window);
        for (const orbalon::Rect& place : orbalon::NoiseTilePlaces(window.width(), window.height()))
            painter.drawImage(place.left, place.top, tile);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(Background_Paint);

} // namespace
