#pragma once

// The first MPEG audio frame header of a file: version, layer, sampling frequency and bit rate.
// Nothing else is computed (no duration, no VBR header): the bit rate is that of the first frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbalon {

namespace mpeg {

// How many bytes the frame-start search looks at; a 0xFF as the last of them does not count.
inline constexpr std::size_t kSearchWindow = 2400;
// What the search reads in one go: the window and the last header byte a match there needs.
inline constexpr std::size_t kSearchRead = kSearchWindow + 1;
// The file's first bytes, enough for an ID3v2 tag header.
inline constexpr std::size_t kHeadBytes = 10;

struct FrameHeader {
    std::uint8_t MPEGver = 0;
    std::uint8_t Layer = 0;
    std::uint16_t Frequency = 0;
    std::uint16_t BitRate = 0;
};

// Header bytes 1 and 2 (byte 0 being the 0xFF); nothing for a reserved layer, a free-format or
// invalid bit-rate index, or the reserved frequency index.
std::optional<FrameHeader> DecodeFrameHeader(std::uint8_t byte1, std::uint8_t byte2);

// Where the frame-start search begins, from the file's first kHeadBytes (fewer for a short file):
// just after an ID3v2 tag, at 0 when the file opens with a frame start, else at 3. Nothing when
// the file ends before a header could be complete there.
std::optional<std::uint64_t> SearchStart(std::span<const std::uint8_t> head);

// The first frame header in the bytes read at the search start. A frame start is a 0xFF among
// the first kSearchWindow - 1 bytes whose next byte carries the rest of the 11-bit sync. Nothing
// when there is none, when the bytes end inside the header, or when that header is invalid.
std::optional<FrameHeader> FindFrameHeader(std::span<const std::uint8_t> window);

// The first frame header of the file whose bytes these are, read exactly as TMP3Info::Get reads
// a file: the head, then from the search start three bytes and only if need be the window.
std::optional<FrameHeader> FirstFrameHeader(std::span<const std::uint8_t> file);

} // namespace mpeg

class TMP3Info {
public:
    std::string Filename;
    std::uint8_t Layer = 0;
    std::uint8_t MPEGver = 0;
    std::uint16_t Frequency = 0;
    std::uint16_t BitRate = 0;

    // False when a header was found and decoded (the four values are set); true on failure, a
    // missing file included (nothing is opened then). Throws FileError when an existing file
    // cannot be opened or read.
    bool Get();
};

} // namespace orbalon
