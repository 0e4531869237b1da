#pragma once

// What the track information panel shows of a track's stream: its codec, sampling frequency and
// bit rate. Under the classic rules the first MPEG frame header as TMP3Info reads it; under the
// desktop rules FLAC, Ogg Vorbis and Opus streams too, with their average bit rate over the file.

#include "util/CollectionRules.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orbalon {

class ByteSource;

struct StreamInfo {
    // "MPEG1 Layer3", "FLAC", "Vorbis", "Opus".
    std::string codec;
    std::uint32_t frequency = 0; // Hz; Opus always plays at 48 kHz
    // kbit/s, rounded; 0 when the stream does not tell its length.
    std::uint32_t bitRate = 0;
    // 0 when not known; MPEG streams leave it to their decoder.
    std::int64_t lengthMicroseconds = 0;
};

// Nothing when the file is missing or holds no stream the rules read (as TMP3Info::Get's true).
// Throws FileError when an existing file cannot be opened or read, as TMP3Info::Get does.
std::optional<StreamInfo> ReadStreamInfo(const std::string& path, CollectionRules rules);

// The FLAC, Ogg Vorbis or Opus stream of the bytes, nothing for any other. Throws FileError when
// the source cannot be read.
std::optional<StreamInfo> ReadDesktopStreamInfo(ByteSource& bytes);

} // namespace orbalon
