/*
 * Builds one palette from the colours of all the pictures and redraws each picture as indexes into
 * it. The distinct colours sit in one vector, and each box is a range of it; splitting a box
 * reorders only its own range, so the other boxes stay valid. When splitting ends, each box is
 * averaged into one entry, and the pixels are then matched to the entries by weighted distance.
 */
#include "resources/generator/PaletteQuantizer.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace orbalon {

namespace {

constexpr int kPaletteSize = 256;

struct ColourCount {
    std::array<int, 3> rgb;
    int count;
};

// A run of colours[begin, end).
struct Box {
    std::size_t begin, end;
};

int Channel(QRgb c, int channel) {
    return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
}

std::vector<ColourCount> CountColours(const QList<QImage>& pictures) {
    // Every pixel is made opaque before counting, so colours that differ only in alpha count as
    // one.
    QHash<QRgb, int> counts;
    for (const QImage& picture : pictures)
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y) | 0xff000000u];
    std::vector<ColourCount> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.push_back(
            {{Channel(it.key(), 0), Channel(it.key(), 1), Channel(it.key(), 2)}, it.value()});
    // A fixed order, so that the same picture always gives the same palette.
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });
    return colours;
}

// The channel with the widest spread in the box, and that spread.
std::pair<int, int> WidestChannel(const std::vector<ColourCount>& colours, const Box& box) {
    // Starting at -1 lets even a spread of 0 be taken. On a tie the earlier channel stays, as only
    // a larger spread replaces it.
    std::pair<int, int> widest{0, -1};
    for (int channel = 0; channel < 3; ++channel) {
        int low = 255, high = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            low = std::min(low, colours[i].rgb[channel]);
            high = std::max(high, colours[i].rgb[channel]);
        }
        if (high - low > widest.second)
            widest = {channel, high - low};
    }
    return widest;
}

// Splits the box with the widest spread at the pixel median of its widest channel; false when
// every box holds a single colour.
bool SplitWidestBox(std::vector<ColourCount>& colours, std::vector<Box>& boxes) {
    // An index one past the last box means that none has been chosen yet.
    std::size_t chosen = boxes.size();
    std::pair<int, int> chosenChannel{0, 0};
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        // A box of one colour cannot be divided, however many pixels have that colour.
        if (boxes[b].end - boxes[b].begin < 2)
            continue;
        const auto channel = WidestChannel(colours, boxes[b]);
        if (chosen == boxes.size() || channel.second > chosenChannel.second) {
            chosen = b;
            chosenChannel = channel;
        }
    }
    if (chosen == boxes.size())
        return false;
    Box& box = boxes[chosen];
    const int channel = chosenChannel.first;
    // Only this box's range is sorted, which puts its low and high values on either side of a cut.
    // The stable sort keeps equal values in their earlier order, so the result is repeatable.
    std::stable_sort(colours.begin() + box.begin, colours.begin() + box.end,
                     [channel](const ColourCount& a, const ColourCount& b) {
                         return a.rgb[channel] < b.rgb[channel];
                     });
    long total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i)
        total += colours[i].count;
    long seen = 0;
    std::size_t middle = box.begin;
    // Walks up until about half the pixels lie below the cut. Counts of 2, 3 and 5 make a total of
    // 10, so the cut falls after the first two colours, with 5 pixels on each side. Stopping at
    // the last colour keeps the upper part from being empty.
    while (middle < box.end - 1 && seen + colours[middle].count <= total / 2)
        seen += colours[middle++].count;
    // A very common first colour would leave the lower part empty: with counts 5, 1 and 1 the walk
    // stops at once, and this moves the cut to after the first colour.
    middle = std::max(middle, box.begin + 1);
    const Box upper{middle, box.end};
    box.end = middle;
    boxes.push_back(upper); // may move the boxes: box is not used after this
    return true;
}

QRgb AverageColour(const std::vector<ColourCount>& colours, const Box& box) {
    std::array<long, 3> sum{};
    long count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += static_cast<long>(colours[i].rgb[channel]) * colours[i].count;
        count += colours[i].count;
    }
    // Adding half the count rounds to the nearest value: one pixel of 10 and one of 11 give (21 +
    // 1) / 2 = 11.
    auto mean = [&](int channel) { return static_cast<int>((sum[channel] + count / 2) / count); };
    return qRgb(mean(0), mean(1), mean(2));
}

int NearestEntry(const QList<QRgb>& palette, QRgb c) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                   db = qBlue(c) - qBlue(palette[i]);
        // Green differences weigh most and blue least: a difference of 10 costs 400 in green, 300
        // in red and 200 in blue.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QList<QImage> ToIndexed8(const QList<QImage>& pictures) {
    std::vector<ColourCount> colours = CountColours(pictures);
    std::vector<Box> boxes{{0, colours.size()}};
    // Each successful split adds one box. Pictures with no more than 256 distinct colours end with
    // one colour per box, and so keep their colours exactly.
    while (boxes.size() < kPaletteSize && SplitWidestBox(colours, boxes)) {
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette.append(AverageColour(colours, box));

    // Remembers the entry found for each colour across all the pictures, so the palette is
    // searched once per distinct colour.
    QHash<QRgb, int> entryOf;
    QList<QImage> result;
    for (const QImage& picture : pictures) {
        QImage indexed(picture.size(), QImage::Format_Indexed8);
        indexed.setColorTable(palette);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // The same masking as in CountColours, so that the colours looked up are those the
                // palette was built from.
                const QRgb c = picture.pixel(x, y) | 0xff000000u;
                auto it = entryOf.find(c);
                if (it == entryOf.end())
                    it = entryOf.insert(c, NearestEntry(palette, c));
                indexed.setPixel(x, y, static_cast<uint>(it.value()));
            }
        result.append(indexed);
    }
    return result;
}

} // namespace orbalon
