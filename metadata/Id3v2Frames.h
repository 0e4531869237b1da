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

// How many bytes of a frame's content, of the size its header states, the walk keeps (0: the
// frame is skipped, not read).
using FrameKeep = std::function<std::size_t(std::string_view id, std::uint32_t size)>;
// A kept frame: its id (three or four characters) and at most the kept length of its content,
// resynchronised and without the bytes its flags put in front.
using FrameVisit = std::function<void(std::string_view id, std::span<const std::uint8_t> content)>;

// Walks the frames of a tag whose version the rules read, in the order they stand; a kept frame
// is visited right after keep is asked about it, before any other frame. The walk ends
// at the first byte that cannot open a frame id (padding, garbage), at a size that does not fit,
// where the tag or the bytes end, or at a read error; what was visited stays visited.
void WalkFrames(ByteSource& bytes, const TagHeader& header, CollectionRules rules,
                const FrameKeep& keep, const FrameVisit& visit);

} // namespace id3v2

} // namespace orbalon
