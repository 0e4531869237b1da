#pragma once

// The Ogg pages of a Vorbis or Opus file: the first packets of its first logical stream, which
// hold the codec's identification and its comments, and the position of its last page, which
// gives the stream's length. Only reads.

#include "metadata/ByteSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbalon::ogg {

enum class Codec { Vorbis, Opus };

struct Headers {
    Codec codec = Codec::Vorbis;
    std::uint32_t serial = 0;
    std::vector<std::uint8_t> identification;
    // The Vorbis comment block of the comment packet, its codec's signature left out; at most
    // the bytes asked for.
    std::vector<std::uint8_t> comments;
};

// Whether the bytes open with an Ogg page. Throws FileError when the source cannot be read.
bool IsOgg(ByteSource& bytes);

// The identification and comment packets of the first logical stream, the comments cut after
// maxCommentBytes; nothing when the bytes are not an Ogg Vorbis or Opus stream or end before
// both packets. Throws FileError when the source cannot be read.
std::optional<Headers> ReadHeaders(ByteSource& bytes, std::size_t maxCommentBytes);

// The granule position of the stream's last page in the file's last pages: the count of samples
// (at 48 kHz for Opus, the pre-skip included) up to its end. Nothing when none is found there.
// Throws FileError when the source cannot be read.
std::optional<std::uint64_t> LastGranulePosition(ByteSource& bytes, std::uint32_t serial);

struct StreamParameters {
    std::uint32_t sampleRate = 0;
    std::uint32_t preSkip = 0; // Opus only
};

// The rate the identification packet gives (Opus always decodes at 48 kHz, whatever rate its
// source had) and the samples to drop at the start.
std::optional<StreamParameters> ParseIdentification(Codec codec,
                                                    std::span<const std::uint8_t> packet);

} // namespace orbalon::ogg
