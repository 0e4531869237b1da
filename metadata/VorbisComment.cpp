#include "metadata/VorbisComment.h"

#include "metadata/ByteSource.h"

#include <optional>

namespace orbalon {

namespace {

// Far more than any tagger writes; a count of billions in a damaged block ends here.
constexpr std::uint32_t kMaxComments = 10'000;

// The length-prefixed field at pos, pos moved past it; nothing when it does not stand whole.
std::optional<std::span<const std::uint8_t>> Field(std::span<const std::uint8_t> block,
                                                   std::size_t& pos) {
    if (block.size() - pos < 4)
        return std::nullopt;
    const std::uint32_t length = LittleEndian32(block, pos);
    pos += 4;
    if (block.size() - pos < length)
        return std::nullopt;
    const auto field = block.subspan(pos, length);
    pos += length;
    return field;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace

std::vector<VorbisComment>
ReadVorbisComments(std::span<const std::uint8_t> block,
                   const std::function<bool(std::string_view name)>& wanted) {
    std::vector<VorbisComment> comments;
    std::size_t pos = 0;
    if (!Field(block, pos) || block.size() - pos < 4)
        return comments;
    const std::uint32_t count = LittleEndian32(block, pos);
    pos += 4;
    for (std::uint32_t i = 0; i < count && i < kMaxComments; ++i) {
        const auto field = Field(block, pos);
        if (!field)
            break;
        const std::string_view text = AsChars(*field);
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string name = UpperAscii(text.substr(0, equals));
        if (wanted(name))
            comments.push_back({std::move(name), std::string(text.substr(equals + 1))});
    }
    return comments;
}

} // namespace orbalon
