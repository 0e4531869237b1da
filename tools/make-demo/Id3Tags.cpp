#include "tools/make-demo/Id3Tags.h"

#include "tools/make-demo/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace orbalon::demo {

namespace {

constexpr std::size_t kPaddingBytes = 128; // room for a tag editor to grow the tag in place

std::string Encoded(std::string_view utf8, TagCharset charset) {
    return charset == TagCharset::Cp1251 ? Utf8ToCp1251(utf8) : std::string(utf8);
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The tag size in the header: 28 bits, seven to a byte, the top bit of each clear.
void AppendSyncSafe(std::string& out, std::uint32_t value) {
    if (value >= (1u << 28))
        throw std::length_error("ID3v2 tag too large");
    for (int shift = 21; shift >= 0; shift -= 7)
        out += static_cast<char>((value >> shift) & 0x7F);
}

void AppendTextFrame(std::string& frames, std::string_view id, const std::string& text) {
    if (text.empty())
        return;
    frames += id;
    AppendBigEndian(frames, static_cast<std::uint32_t>(text.size() + 1));
    frames += std::string(2, '\0'); // frame flags
    frames += '\0';                 // text encoding byte
    frames += text;
}

std::string TrackText(const TrackTags& tags) {
    if (tags.track == 0)
        return {};
    std::string text = std::to_string(tags.track);
    if (tags.trackCount != 0) {
        text += '/';
        text += std::to_string(tags.trackCount);
    }
    return text;
}

// The longest start of the encoded text that fits in width bytes without splitting a UTF-8
// character, padded with zero bytes to the width.
std::string Field(const std::string& text, std::size_t width, TagCharset charset) {
    std::size_t end = std::min(text.size(), width);
    if (charset == TagCharset::Utf8 && end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    std::string field = text.substr(0, end);
    field.resize(width, '\0');
    return field;
}

} // namespace

std::string Id3v2Tag(const TrackTags& tags, TagCharset charset) {
    std::string frames;
    AppendTextFrame(frames, "TIT2", Encoded(tags.title, charset));
    AppendTextFrame(frames, "TPE1", Encoded(tags.artist, charset));
    AppendTextFrame(frames, "TALB", Encoded(tags.album, charset));
    AppendTextFrame(frames, "TRCK", TrackText(tags));
    AppendTextFrame(frames, "TYER", std::string(tags.year));
    frames.resize(frames.size() + kPaddingBytes, '\0');

    std::string tag = "ID3";
    tag += '\x03'; // major version
    tag += '\x00'; // revision
    tag += '\x00'; // flags
    AppendSyncSafe(tag, static_cast<std::uint32_t>(frames.size()));
    return tag + frames;
}

std::string Id3v1Tag(const TrackTags& tags, TagCharset charset) {
    std::string tag = "TAG";
    tag += Field(Encoded(tags.title, charset), 30, charset);
    tag += Field(Encoded(tags.artist, charset), 30, charset);
    tag += Field(Encoded(tags.album, charset), 30, charset);
    tag += Field(std::string(tags.year), 4, charset);
    tag += std::string(28, '\0'); // comment
    tag += '\0';                  // ID3v1.1: a zero here says the next byte is the track
    tag += static_cast<char>(tags.track & 0xFF);
    tag += '\xFF'; // genre: none
    return tag;
}

} // namespace orbalon::demo
