#pragma once

// Pictures embedded in a track's tags: the ID3v2 APIC frame (PIC in ID3v2.2), the FLAC picture
// block, and the same block in base64 in an Ogg or Opus comment (METADATA_BLOCK_PICTURE). The
// bytes are the picture file's as stored; the MIME type says how to decode them. Only reads;
// never throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

struct EmbeddedPicture {
    // The picture type of the tag formats: 3 is the front cover.
    std::uint32_t type = 0;
    // "image/jpeg" or "image/png" when the bytes show either (whatever the tag states), else
    // the stated type as given ("image/gif", "" when none).
    std::string mimeType;
    std::vector<std::uint8_t> data;
};

inline constexpr std::uint32_t kFrontCover = 3;
// The largest picture taken from a tag; a larger one is passed over.
inline constexpr std::size_t kMaxEmbeddedPictureBytes = 16 << 20;

// The content of an ID3v2.3/2.4 APIC frame (majorVersion 3 or 4) or of an ID3v2.2 PIC frame
// (majorVersion 2); nothing when it is malformed, holds no bytes or links to a file instead.
std::optional<EmbeddedPicture> ParseId3v2Picture(std::span<const std::uint8_t> content,
                                                 std::uint8_t majorVersion);

// A FLAC picture block's content (every number four bytes, most significant first).
std::optional<EmbeddedPicture> ParseFlacPicture(std::span<const std::uint8_t> block);

// The value of a METADATA_BLOCK_PICTURE comment: a FLAC picture block in base64.
std::optional<EmbeddedPicture> ParseBase64FlacPicture(std::string_view base64);

// Keeps the picture a track shows: the first front cover, else the first picture of any type.
class PictureChoice {
public:
    // Whether a picture of the type could still change the choice (so that its bytes need be read).
    bool Wants(std::uint32_t type) const;
    void Offer(std::optional<EmbeddedPicture> picture);
    // The front cover has been found: no later picture can change the choice.
    bool Settled() const { return chosen_ && chosen_->type == kFrontCover; }
    std::optional<EmbeddedPicture> Take() { return std::move(chosen_); }

private:
    std::optional<EmbeddedPicture> chosen_;
};

} // namespace orbalon
