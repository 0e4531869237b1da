/*
 * Builds a resized picture as a weighted sum: the constructor works out the weights for both
 * directions once, and each AddRow scales one row across, then adds it to the target rows it
 * touches. Each direction chooses its method by its own sizes, so a picture can be averaged across
 * and interpolated down. Rows must come in order, because the row and tap positions only move
 * forward. Result rounds the sums without changing them, so it can be called between rows.
 */
#include "catalogue/SmoothScaler.h"

#include <algorithm>
#include <cmath>

namespace orbalon {

namespace {

constexpr int kChannels = 3;

// Sums of non-negative weights times bytes: never below 0, above 255 only by rounding error.
std::uint8_t ToByte(float value) {
    // Adding a half before the cast, which truncates, rounds to nearest: 99.6 becomes 100.
    return static_cast<std::uint8_t>(std::min(value + 0.5f, 255.0f));
}

} // namespace

std::vector<SmoothScaler::Tap> SmoothScaler::Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps;
    const double scale = double(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        // From 5 to 2 the scale is 2.5, and target 0 takes sources 0, 1 and 2 at 0.4, 0.4 and 0.2.
        // Equal sizes give one tap of weight 1.
        if (sourceSize >= targetSize) {
            // Area: target pixel t covers source span [t * scale, (t + 1) * scale).
            const double begin = t * scale, end = (t + 1) * scale;
            // Rounding may put end just above sourceSize, and ceil would then reach an index past
            // the last one.
            const int last = std::min(sourceSize, static_cast<int>(std::ceil(end)));
            for (int s = static_cast<int>(begin); s < last; ++s) {
                const double overlap = std::min<double>(s + 1, end) - std::max<double>(s, begin);
                if (overlap > 0)
                    taps.push_back({t, s, static_cast<float>(overlap / scale)});
            }
        } else {
            // Bilinear between the two source pixels whose centres enclose the target's centre.
            const double centre = std::clamp((t + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
            // From 2 to 4 the centres are 0, 0.25, 0.75 and 1 after clamping. The last has
            // fraction 0, so no tap names source 2, which does not exist.
            const int s = static_cast<int>(centre);
            const float fraction = static_cast<float>(centre - s);
            taps.push_back({t, s, 1.0f - fraction});
            if (fraction > 0)
                taps.push_back({t, s + 1, fraction});
        }
    }
    return taps;
}

SmoothScaler::SmoothScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth), targetWidth_(targetWidth), targetHeight_(targetHeight),
      columnTaps_(Taps(sourceWidth, targetWidth)), rowTaps_(Taps(sourceHeight, targetHeight)),
      scaledRow_(std::size_t(targetWidth) * kChannels),
      accumulated_(std::size_t(targetWidth) * targetHeight * kChannels) {
    // Taps orders by target, as ScaleRow needs, but AddRow consumes taps by source. From 2 to 4
    // the sources run 0, 0, 1, 0, 1, 1 before sorting.
    std::stable_sort(rowTaps_.begin(), rowTaps_.end(),
                     [](const Tap& a, const Tap& b) { return a.source < b.source; });
}

void SmoothScaler::AddRow(std::span<const std::uint8_t> row) {
    // A short row is ignored without advancing nextRow_, so the next full row takes its place.
    if (row.size() < std::size_t(sourceWidth_) * kChannels)
        return;
    ScaleRow(row.data());
    for (; nextRowTap_ < rowTaps_.size() && rowTaps_[nextRowTap_].source == nextRow_;
         ++nextRowTap_) {
        const float weight = rowTaps_[nextRowTap_].weight;
        float* out =
            &accumulated_[std::size_t(rowTaps_[nextRowTap_].target) * targetWidth_ * kChannels];
        const float* in = scaledRow_.data();
        for (std::size_t i = 0; i < scaledRow_.size(); ++i)
            out[i] += weight * in[i];
    }
    ++nextRow_;
}

// Sums in locals: the source bytes could alias anything, so sums kept in memory would be stored
// and reloaded at every tap.
void SmoothScaler::ScaleRow(const std::uint8_t* row) {
    // One cursor serves the whole row because columnTaps_ is in target order.
    std::size_t tap = 0;
    for (int t = 0; t < targetWidth_; ++t) {
        float r = 0, g = 0, b = 0;
        for (; tap < columnTaps_.size() && columnTaps_[tap].target == t; ++tap) {
            const float weight = columnTaps_[tap].weight;
            const std::uint8_t* in = row + std::size_t(columnTaps_[tap].source) * kChannels;
            r += weight * in[0];
            g += weight * in[1];
            b += weight * in[2];
        }
        float* out = &scaledRow_[std::size_t(t) * kChannels];
        out[0] = r;
        out[1] = g;
        out[2] = b;
    }
}

CoverPicture SmoothScaler::Result() const {
    CoverPicture picture{targetWidth_, targetHeight_, {}};
    picture.rgb.resize(accumulated_.size());
    std::transform(accumulated_.begin(), accumulated_.end(), picture.rgb.begin(), ToByte);
    return picture;
}

} // namespace orbalon
