#pragma once

// Made-up cover pictures: gradients and simple shapes, drawn from a seed and stored as JPEG.

#include <cstdint>
#include <string>

namespace orbalon::demo {

// A square picture of size x size pixels (size at least 1) as JPEG file bytes. The seed picks
// the colours and which of a few motifs is drawn. Throws std::runtime_error when libjpeg fails.
std::string DrawCover(int size, std::uint32_t seed);

} // namespace orbalon::demo
