/*
 * Turns the picture bytes of a tag into an EmbeddedPicture and picks the one to keep. The base64
 * parser decodes its text and hands it to the FLAC parser; the FLAC and ID3v2 parsers both end in
 * Picture, which applies the size limit and copies the bytes out. A parser's result can go
 * straight to PictureChoice::Offer, which ignores an empty one.
 */
#include "metadata/EmbeddedPicture.h"

#include "metadata/Base64.h"
#include "metadata/ByteSource.h"
#include "metadata/Id3v2Text.h"

#include <algorithm>

namespace orbalon {

namespace {

bool StartsWith(std::span<const std::uint8_t> data, std::string_view magic) {
    return data.size() >= magic.size() && AsChars(data.first(magic.size())) == magic;
}

// Taggers state "image/jpg", "JPG" or nothing at all; what the bytes show decides.
std::string MimeTypeOf(std::span<const std::uint8_t> data, std::string_view stated) {
    if (StartsWith(data, "\xFF\xD8\xFF"))
        return "image/jpeg";
    if (StartsWith(data, "\x89PNG\r\n\x1A\n"))
        return "image/png";
    return std::string(stated);
}

std::optional<EmbeddedPicture> Picture(std::uint32_t type, std::string_view statedMime,
                                       std::span<const std::uint8_t> data) {
    // In ID3v2 the MIME type "-->" means that the data is a link and not a picture.
    if (data.empty() || data.size() > kMaxEmbeddedPictureBytes || statedMime == "-->")
        return std::nullopt;
    return EmbeddedPicture{type, MimeTypeOf(data, statedMime), {data.begin(), data.end()}};
}

} // namespace

std::optional<EmbeddedPicture> ParseId3v2Picture(std::span<const std::uint8_t> content,
                                                 std::uint8_t majorVersion) {
    const std::string_view bytes = AsChars(content);
    if (bytes.empty())
        return std::nullopt;
    const char encoding = bytes[0];
    // ID3v2.2 names the format in three letters ("JPG", "PNG"); later versions give a MIME type
    // ending in NUL.
    std::size_t typeAt = 4;
    std::string_view mime = bytes.substr(1, 3);
    if (majorVersion != 2) {
        // The MIME type is Latin-1 whatever the encoding byte says. For 00 "image/png" 00 03 00 it
        // fills bytes 1 to 9 with its NUL at 10, the picture type is at 11, the empty
        // description's NUL at 12, and the data starts at 13.
        typeAt = id3v2::TerminatedTextEnd(id3v2::Latin1, bytes, 1);
        mime = bytes.substr(1, typeAt - 1);
        if (!mime.empty() && mime.back() == '\0')
            mime.remove_suffix(1);
    }
    if (typeAt >= bytes.size())
        return std::nullopt;
    const auto type = static_cast<std::uint8_t>(bytes[typeAt]);
    const std::size_t dataAt = id3v2::TerminatedTextEnd(encoding, bytes, typeAt + 1);
    return Picture(type, mime == "JPG" ? "image/jpeg" : mime, content.subspan(dataAt));
}

std::optional<EmbeddedPicture> ParseFlacPicture(std::span<const std::uint8_t> block) {
    std::size_t pos = 0;
    // Reads the next number and steps over it. pos never passes the end of the block, so
    // block.size() - pos cannot wrap; to keep that so, each length is compared with the rest
    // before it is added.
    const auto number = [&]() -> std::optional<std::uint32_t> {
        if (block.size() - pos < 4)
            return std::nullopt;
        pos += 4;
        return BigEndian32(block, pos - 4);
    };
    // Needs no check of its own: with fewer than four bytes here pos stays put, and mimeLength
    // fails too.
    const auto type = number();
    const auto mimeLength = number();
    if (!mimeLength || block.size() - pos < *mimeLength)
        return std::nullopt;
    const std::string_view mime = AsChars(block.subspan(pos, *mimeLength));
    pos += *mimeLength;
    const auto descriptionLength = number();
    if (!descriptionLength || block.size() - pos < *descriptionLength)
        return std::nullopt;
    pos += *descriptionLength;
    constexpr std::size_t kDimensionsBytes = 16; // width, height, depth, colours
    if (block.size() - pos < kDimensionsBytes)
        return std::nullopt;
    pos += kDimensionsBytes;
    const auto dataLength = number();
    if (!dataLength || block.size() - pos < *dataLength)
        return std::nullopt;
    return Picture(*type, mime, block.subspan(pos, *dataLength));
}

std::optional<EmbeddedPicture> ParseBase64FlacPicture(std::string_view base64) {
    // Four characters decode to three bytes, so oversized text is refused before any memory is
    // spent on decoding it. The extra 64 KiB is for the fields around the picture.
    if (base64.size() / 4 * 3 > kMaxEmbeddedPictureBytes + (1 << 16))
        return std::nullopt;
    const auto block = DecodeBase64(base64);
    if (!block)
        return std::nullopt;
    return ParseFlacPicture(*block);
}

// With a picture of type 0 chosen, one of type 3 still replaces it but another of type 0 does not.
bool PictureChoice::Wants(std::uint32_t type) const {
    return !chosen_ || (type == kFrontCover && chosen_->type != kFrontCover);
}

void PictureChoice::Offer(std::optional<EmbeddedPicture> picture) {
    if (picture && Wants(picture->type))
        chosen_ = std::move(picture);
}

} // namespace orbalon
