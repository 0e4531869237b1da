#pragma once

// The metadata blocks that open a FLAC file ("fLaC", then blocks of a one-byte type, the last one
// flagged in its top bit, and a three-byte length): the stream information, the Vorbis comments
// and the pictures. Only reads.

#include "metadata/ByteSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace orbalon::flac {

enum BlockType : std::uint8_t { StreamInfo = 0, VorbisComment = 4, Picture = 6 };

// Whether the bytes open as a FLAC stream. Throws FileError when the source cannot be read.
bool IsFlac(ByteSource& bytes);

// How many bytes of a block's content to read (0: the block is skipped, not read; less than its
// length: its first bytes only).
using BlockKeep = std::function<std::size_t(std::uint8_t type, std::uint32_t length)>;
// A kept block; returning false ends the walk.
using BlockVisit = std::function<bool(std::uint8_t type, std::span<const std::uint8_t> content)>;

// Walks the metadata blocks in the order they stand; where the audio frames begin, or nothing
// when the bytes are not FLAC, end inside the blocks, or a visit ended the walk. Throws FileError
// when the source cannot be read.
std::optional<std::uint64_t> WalkBlocks(ByteSource& bytes, const BlockKeep& keep,
                                        const BlockVisit& visit);

struct StreamParameters {
    std::uint32_t sampleRate = 0;
    std::uint64_t totalSamples = 0; // 0 when the encoder did not know
};

// The stream information block's sample rate and length.
std::optional<StreamParameters> ParseStreamInfo(std::span<const std::uint8_t> block);

} // namespace orbalon::flac
