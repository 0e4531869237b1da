#pragma once

// Smooth resampling of RGB rows to a fixed size, fed one source row at a time so that the whole
// source picture never has to be held: area averaging where the picture shrinks, bilinear
// interpolation where it grows.

#include "catalogue/CoverPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbalon {

class SmoothScaler {
public:
    // Both sizes at least 1 in each direction.
    SmoothScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    // The next source row, top to bottom, sourceWidth * 3 bytes.
    void AddRow(std::span<const std::uint8_t> row);
    // The picture made of the rows so far (rows that never came count as black).
    CoverPicture Result() const;

private:
    // How much each source index weighs in one target index along one direction.
    struct Tap {
        int target;
        int source;
        float weight;
    };
    static std::vector<Tap> Taps(int sourceSize, int targetSize);
    // One source row to scaledRow_.
    void ScaleRow(const std::uint8_t* row);

    int sourceWidth_, targetWidth_, targetHeight_;
    std::vector<Tap> columnTaps_; // ordered by target
    std::vector<Tap> rowTaps_;    // ordered by source
    std::size_t nextRowTap_ = 0;
    int nextRow_ = 0;
    std::vector<float> scaledRow_;   // one source row at the target width
    std::vector<float> accumulated_; // the target picture, three floats a pixel
};

} // namespace orbalon
