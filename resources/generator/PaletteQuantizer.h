#pragma once

// Reduces true-colour pictures to 8 bits per pixel with one palette shared by all of them, by
// median cut: the colour space of the pictures is split at medians until there are as many boxes
// as palette entries, each box gives one entry, and every pixel takes its nearest entry. Sharing
// the palette keeps what the pictures have in common identical pixel for pixel.

#include <QImage>
#include <QList>

namespace orbalon {

// Alpha is dropped; the palette has at most 256 entries.
QList<QImage> ToIndexed8(const QList<QImage>& pictures);

} // namespace orbalon
