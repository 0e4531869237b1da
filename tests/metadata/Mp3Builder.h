#pragma once

// Small MP3 files built in memory: MPEG frame headers, ID3v2 frames and tags, ID3v1 blocks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace metadata_fixtures {

// A frame header 0xFF b1 b2 and one more header byte.
std::string FrameHeader(std::uint8_t byte1, std::uint8_t byte2);
// An MPEG-1 Layer III 128 kbit/s 44100 Hz header.
std::string Mpeg1Layer3Header();
// The start of a frame: the header 0xFF b1 b2 b3, zeros up to offset, then content.
std::string FrameStart(std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3,
                       std::size_t offset, std::string_view content);
// A Xing header: its tag ("Xing" or "Info"), the flags, and the counts the flags announce
// (bit 0 the frames, bit 1 the bytes).
std::string XingHeader(std::string_view tag, std::uint32_t flags, std::uint32_t frames,
                       std::uint32_t bytes);
// A VBRI header: version 1, no delay, quality 75, the byte and the frame count.
std::string VbriHeader(std::uint32_t bytes, std::uint32_t frames);

// An ID3v2.3 frame: id, plain big-endian content size, no flags, content.
std::string Id3v2Frame(std::string_view id, std::string_view content);
// A text frame with its encoding byte in front.
std::string TextFrame(std::string_view id, std::string_view text, char encoding = 0);
// A tag header with the body's size in the 7-bit form, then the body.
std::string Id3v2Tag(std::string_view body, std::uint8_t major = 3, std::uint8_t flags = 0);
// The ten header bytes alone, with the size given.
std::string Id3v2Header(std::uint32_t size, std::uint8_t major = 3, std::uint8_t flags = 0);
// Every 0xFF followed by a byte with its top three bits set, or by 0x00, gets a 0x00 after it.
std::string Unsynchronise(std::string_view bytes);
// UTF-16 little-endian with its byte order mark.
std::string Utf16Le(std::u16string_view text);

struct Id3v1Fields {
    // Padded or cut to their widths with NULs.
    std::string title = {}, artist = {}, album = {}, year = {}, comment = {};
    std::uint8_t byte125 = 0, byte126 = 0, genre = 0;
};
// The 128-byte block, "TAG" first.
std::string Id3v1Block(const Id3v1Fields& fields);

std::span<const std::uint8_t> Bytes(std::string_view text);

} // namespace metadata_fixtures
