/*
 * Assembles the test files from the inside out: integers become bytes, contents become frames, and
 * frames become tags. The functions share no state and return new strings, except Bytes, which
 * only views its argument. Nothing is checked for validity, so tests can build broken input on
 * purpose.
 */
#include "Mp3Builder.h"

namespace metadata_fixtures {

namespace {

std::string BigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Seven bits go into each byte, and anything above 28 bits is dropped. 1000 is 7 * 128 + 104 and
// becomes 00 00 07 68.
std::string Syncsafe(std::uint32_t v) {
    return {static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
            static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
}

std::string Field(std::string_view text, std::size_t width) {
    std::string f(text.substr(0, width));
    f.resize(width, '\0');
    return f;
}

} // namespace

// The braces make a list of four characters, so the final zero byte is kept.
std::string FrameHeader(std::uint8_t byte1, std::uint8_t byte2) {
    return {'\xFF', static_cast<char>(byte1), static_cast<char>(byte2), '\x00'};
}

std::string Mpeg1Layer3Header() {
    return FrameHeader(0xFB, 0x90);
}

std::string FrameStart(std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3,
                       std::size_t offset, std::string_view content) {
    std::string frame{'\xFF', static_cast<char>(byte1), static_cast<char>(byte2),
                      static_cast<char>(byte3)};
    // The offset counts from the frame's first byte; below 4 it would cut into the header.
    frame.resize(offset, '\0');
    return frame + std::string(content);
}

std::string XingHeader(std::string_view tag, std::uint32_t flags, std::uint32_t frames,
                       std::uint32_t bytes) {
    // A count that is not flagged takes no space, so what follows moves up. Flags 0x4 and 0x8 are
    // written but add no data.
    std::string header = std::string(tag) + BigEndian32(flags);
    if (flags & 0x1)
        header += BigEndian32(frames);
    if (flags & 0x2)
        header += BigEndian32(bytes);
    return header;
}

std::string VbriHeader(std::uint32_t bytes, std::uint32_t frames) {
    // The byte count precedes the frame count here, the other way round from Xing.
    return std::string("VBRI\0\x01\0\0\0\x4B", 10) + BigEndian32(bytes) + BigEndian32(frames);
}

// The size leaves out the ten header bytes: "one" in a TextFrame states 4 and takes 14.
std::string Id3v2Frame(std::string_view id, std::string_view content) {
    return std::string(id) + BigEndian32(static_cast<std::uint32_t>(content.size())) +
           std::string(2, '\0') + std::string(content);
}

std::string TextFrame(std::string_view id, std::string_view text, char encoding) {
    std::string content(1, encoding);
    content += text;
    return Id3v2Frame(id, content);
}

std::string Id3v2Header(std::uint32_t size, std::uint8_t major, std::uint8_t flags) {
    return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
           Syncsafe(size);
}

// The size is taken from the body as given, so Unsynchronise has to be applied before this call.
std::string Id3v2Tag(std::string_view body, std::uint8_t major, std::uint8_t flags) {
    return Id3v2Header(static_cast<std::uint32_t>(body.size()), major, flags) + std::string(body);
}

std::string Unsynchronise(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        // A 0xFF at the very end gets a zero too, and testing that first keeps the next two tests
        // from reading past the end. FF E0 becomes FF 00 E0, while FF 54 stays.
        const bool needsZero = i + 1 == bytes.size() ||
                               (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) == 0xE0 ||
                               bytes[i + 1] == '\0';
        if (bytes[i] == '\xFF' && needsZero)
            out += '\0';
    }
    return out;
}

std::string Utf16Le(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::string Id3v1Block(const Id3v1Fields& f) {
    // The tag and the fields make 3 + 30 + 30 + 30 + 4 + 28 = 125 bytes, which puts the next byte
    // at offset 125.
    std::string block = "TAG" + Field(f.title, 30) + Field(f.artist, 30) + Field(f.album, 30) +
                        Field(f.year, 4) + Field(f.comment, 28);
    block += static_cast<char>(f.byte125);
    block += static_cast<char>(f.byte126);
    block += static_cast<char>(f.genre);
    return block;
}

// The span does not own the bytes, so the text must outlive it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace metadata_fixtures
