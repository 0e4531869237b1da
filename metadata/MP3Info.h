#pragma once

// The first MPEG audio frame header of a file: version, layer, sampling frequency and bit rate.
// The bit rate is that of the first frame, unless that frame is a variable-rate stream's Xing or
// VBRI header counting its frames and bytes: then it is the stream's average.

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
// A frame's first bytes, enough for the counts of a Xing or VBRI header inside it.
inline constexpr std::size_t kFrameProbe = 64;

struct FrameHeader {
    std::uint8_t MPEGver = 0;
    std::uint8_t Layer = 0;
    std::uint16_t Frequency = 0;
    std::uint16_t BitRate = 0;
};

// Header bytes 1 and 2 (byte 0 being the 0xFF); nothing for a reserved layer, a free-format or
// invalid bit-rate index, or the reserved frequency index. MPEG-2.5 reads as version 2 at its
// own frequency, half the MPEG-2 one.
std::optional<FrameHeader> DecodeFrameHeader(std::uint8_t byte1, std::uint8_t byte2);

// Where the frame-start search begins, from the file's first kHeadBytes (fewer for a short file):
// just after an ID3v2 tag, at 0 when the file opens with a frame start, else at 3. Nothing when
// the file ends before a header could be complete there.
std::optional<std::uint64_t> SearchStart(std::span<const std::uint8_t> head);

// The first frame header in the bytes read at the search start. A frame start is a 0xFF among
// the first kSearchWindow - 1 bytes whose next byte carries the rest of the 11-bit sync. Nothing
// when there is none, when the bytes end inside the header, or when that header is invalid.
std::optional<FrameHeader> FindFrameHeader(std::span<const std::uint8_t> window);

// Where in the window FindFrameHeader finds its frame start, when it finds a valid header.
std::optional<std::size_t> FindFrameStart(std::span<const std::uint8_t> window);

// The stream's average bit rate in whole kbit/s from the Xing or VBRI header of its first frame
// (the frame's bytes from its 0xFF on, header the frame's decoded header). Nothing when the
// frame holds no such header, one without both the frame and the byte count, or the "Info"
// header of a constant-rate stream.
std::optional<std::uint16_t> AverageBitRate(std::span<const std::uint8_t> frame,
                                            const FrameHeader& header);

// The first frame header of the file whose bytes these are, read exactly as TMP3Info::Get reads
// a file: the head, then from the search start a frame's first bytes and only if need be the
// window. Its bit rate is the stream's average where AverageBitRate gives one.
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
