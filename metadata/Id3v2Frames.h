#pragma once

// The frame walk of an ID3v2 tag at the start of a file, for each major version the rules read:
// under the classic rules ID3v2.3 only, its frame flags not looked at; under the desktop rules
// ID3v2.2 (three-character ids, six-byte frame headers), 2.3 and 2.4 (sizes in 7-bit groups,
// frame-level unsynchronisation, the grouping byte and the data-length indicator), compressed or
// encrypted frames skipped. Only reads; never throws for a tag's sake.

#include "metadata/ByteSource.h"
#include "util/CollectionRules.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace orbalon {

namespace id3v2 {

inline constexpr std::size_t kHeaderBytes = 10;

struct TagHeader {
    std::uint8_t majorVersion = 0;
    std::uint8_t flags = 0;
    // The tag's length with its header (and its footer, where one is flagged and the rules read
    // it); 0 when that runs past the file's end.
    std::int32_t totalSize = 0;
    // What the header's size field states: the bytes after the header that hold the frames.
    std::uint32_t bodySize = 0;
};

// The header of the tag the bytes open with; nothing when they do not open with "ID3" or are
// shorter than a header. Throws FileError when the source cannot be read.
std::optional<TagHeader> ReadTagHeader(ByteSource& bytes, CollectionRules rules);
// The same with totalSize as the header states it, whether or not the bytes run that far: for a
// reader that walks the frames first and asks TagFits after, when the walk's reads may already
// have shown the file runs past the tag.
std::optional<TagHeader> ReadStatedTagHeader(ByteSource& bytes, CollectionRules rules);
// Whether the bytes run to the end of the tag whose stated header this is.
bool TagFits(ByteSource& bytes, const TagHeader& stated);

// Whether the rules read the frames of a tag of this version.
bool ReadsVersion(std::uint8_t majorVersion, CollectionRules rules);

// A frame id as one number, its characters most significant first, so that a walk matches a
// frame against the ids asked for without a string comparison each. No id opens with a NUL, so a
// three-character id (ID3v2.2) never meets a four-character one.
constexpr std::uint32_t FrameIdKey(std::string_view id) {
    std::uint32_t key = 0;
    for (const char c : id)
        key = key << 8 | static_cast<std::uint8_t>(c);
    return key;
}

// The frames a walk reads: those whose ids (as FrameIdKey gives them, of the tag's version) are
// asked for and whose stated size is at most maxSize; of each, at most keepBytes of its content.
// Every other frame is passed over by its header alone.
struct FrameRequest {
    std::span<const std::uint32_t> ids;
    std::size_t keepBytes;
    std::uint32_t maxSize = std::numeric_limits<std::uint32_t>::max();
};

// A frame read: where its id stands in the request's ids, and its kept content, resynchronised
// and without the bytes its flags put in front. It returns whether the walk goes on.
using FrameVisit = std::function<bool(std::size_t which, std::span<const std::uint8_t> content)>;

// Walks the frames of a tag whose version the rules read, in the order they stand, and visits
// those the request asks for. The walk ends at the first byte that cannot open a frame id
// (padding, garbage), at a size that does not fit, where the tag or the bytes end, at a read
// error, or where a visit says so; what was visited stays visited.
void WalkFrames(ByteSource& bytes, const TagHeader& header, CollectionRules rules,
                const FrameRequest& request, const FrameVisit& visit);

} // namespace id3v2

} // namespace orbalon
