#pragma once

// The order of many texts by their bytes, when the texts share long beginnings: an artist's
// albums "Альбом номер 1" to "Альбом номер 5000", a series' "Part 1" to "Part 300". A comparison
// sort would compare those shared bytes at each of its n log n steps; here each step compares
// the eight bytes after them, read once into a number.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbalon {

// Decides between two indexes whose keys are equal.
using TieBefore = std::function<bool(std::uint32_t, std::uint32_t)>;

// The indexes 0 .. keys.size() - 1 in the order of their keys' bytes (as unsigned), indexes of
// equal keys as tieBefore says.
std::vector<std::uint32_t> KeyedOrder(const std::vector<std::string>& keys,
                                      const TieBefore& tieBefore);

} // namespace orbalon
