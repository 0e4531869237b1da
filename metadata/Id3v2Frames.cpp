#include "metadata/Id3v2Frames.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orbalon::id3v2 {

namespace {

// An unsynchronised tag has to be read before it can be walked; at most this much of it is, and
// frames beyond are not reached.
constexpr std::size_t kMaxUnsynchronisedBytes = 4 << 20;
// Enough for any real tag; a stated size of hundreds of megabytes of empty frames ends here.
constexpr std::size_t kMaxFrameCount = 10'000;
constexpr std::size_t kFooterBytes = 10;

// Tag header flags (byte 5).
constexpr std::uint8_t kTagUnsynchronisation = 0x80;
constexpr std::uint8_t kTagExtendedHeader = 0x40; // in ID3v2.2: the tag is compressed
constexpr std::uint8_t kTagFooter = 0x10;

// Frame format flags (the second flag byte), ID3v2.3: ijk00000.
constexpr std::uint8_t kV3Compressed = 0x80;
constexpr std::uint8_t kV3Encrypted = 0x40;
constexpr std::uint8_t kV3Grouped = 0x20;
// ID3v2.4: 0h00kmnp.
constexpr std::uint8_t kV4Grouped = 0x40;
constexpr std::uint8_t kV4Compressed = 0x08;
constexpr std::uint8_t kV4Encrypted = 0x04;
constexpr std::uint8_t kV4Unsynchronised = 0x02;
constexpr std::uint8_t kV4DataLength = 0x01;

struct FrameLayout {
    std::size_t idBytes;
    std::size_t headerBytes;
};

constexpr FrameLayout LayoutOf(std::uint8_t majorVersion) {
    return majorVersion == 2 ? FrameLayout{3, 6} : FrameLayout{4, 10};
}

bool IsUpperLetter(std::uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

// The content size of a frame header, nothing when it does not fit 31 bits.
template <std::uint8_t Version>
std::optional<std::uint32_t> FrameSize(std::span<const std::uint8_t> header) {
    if constexpr (Version == 2)
        return BigEndian24(header, 3);
    else if constexpr (Version == 4)
        return static_cast<std::uint32_t>(SevenBitSize(header, 4));
    else if (header[4] >= 0x80)
        return std::nullopt;
    else
        return BigEndian32(header, 4);
}

// Undoes unsynchronisation into out: every FF 00 becomes FF.
void Resynchronise(std::span<const std::uint8_t> stored, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        out.push_back(stored[i]);
        if (stored[i] == 0xFF && i + 1 < stored.size() && stored[i + 1] == 0x00)
            ++i;
    }
}

// How a frame's flags make its stored content read: the bytes in front of the content, whether
// it is to be resynchronised, or nothing for content that cannot be read (compressed, encrypted).
struct ContentForm {
    std::size_t prefixBytes = 0;
    bool unsynchronised = false;
};

std::optional<ContentForm> FormOf(std::uint8_t version, std::uint8_t formatFlags,
                                  bool tagUnsynchronised) {
    ContentForm form;
    if (version == 3) {
        if ((formatFlags & (kV3Compressed | kV3Encrypted)) != 0)
            return std::nullopt;
        form.prefixBytes = (formatFlags & kV3Grouped) != 0 ? 1 : 0;
    } else if (version == 4) {
        if ((formatFlags & (kV4Compressed | kV4Encrypted)) != 0)
            return std::nullopt;
        form.prefixBytes = ((formatFlags & kV4Grouped) != 0 ? 1 : 0) +
                           ((formatFlags & kV4DataLength) != 0 ? 4 : 0);
        form.unsynchronised = tagUnsynchronised || (formatFlags & kV4Unsynchronised) != 0;
    }
    return form;
}

// A frame header's id as FrameIdKey gives it.
template <std::size_t IdBytes> std::uint32_t IdKeyOf(std::span<const std::uint8_t> header) {
    return IdBytes == 3 ? BigEndian24(header) : BigEndian32(header);
}

// Where a frame's id stands among those asked for; the ids' count when it is none of them.
std::size_t RequestedPosition(std::uint32_t key, std::span<const std::uint32_t> ids) {
    // A plain loop: the ids are few, too few for what std::find sets up to go through many.
    std::size_t which = 0;
    while (which < ids.size() && ids[which] != key)
        ++which;
    return which;
}

class Walk {
public:
    Walk(ByteSource& bytes, std::uint8_t version, CollectionRules rules, bool tagUnsynchronised,
         const FrameRequest& request, const FrameVisit& visit)
        : bytes_(bytes), version_(version), desktop_(rules == CollectionRules::Desktop),
          tagUnsynchronised_(tagUnsynchronised), request_(request), visit_(visit) {}

    // Each version's loop has its header's layout and size field as constants.
    void Run(std::uint64_t begin, std::uint64_t end) {
        if (version_ == 2)
            RunOver<2>(begin, end);
        else if (version_ == 4)
            RunOver<4>(begin, end);
        else
            RunOver<3>(begin, end);
    }

private:
    // The bytes viewed for the headers, from at on.
    struct Held {
        std::span<const std::uint8_t> bytes;
        std::uint64_t at = 0;

        bool Holds(std::uint64_t from, std::size_t count) const {
            return from >= at && from - at + count <= bytes.size();
        }
        std::span<const std::uint8_t> From(std::uint64_t from, std::size_t count) const {
            return bytes.subspan(static_cast<std::size_t>(from - at), count);
        }
    };

    // What the headers are matched against, copied out of the request.
    struct Asked {
        std::span<const std::uint32_t> ids;
        std::uint32_t maxSize;
    };

    template <std::uint8_t Version> void RunOver(std::uint64_t begin, std::uint64_t end) {
        // Kept in the walk's own frame rather than the object's, so that the loop over the
        // headers holds them in registers.
        Held held;
        const Asked asked{request_.ids, request_.maxSize};
        std::uint64_t pos = begin;
        for (std::size_t frames = 0; pos < end && frames < kMaxFrameCount; ++frames) {
            pos = Frame<Version>(pos, held, asked);
            if (pos == kWalkEnds)
                return;
        }
    }

    // Where a walk's next frame would begin when it ends instead: no frame that follows another
    // begins at 0.
    static constexpr std::uint64_t kWalkEnds = 0;

    // Visits the frame at pos when it is asked for; where the next one begins, kWalkEnds at the
    // end.
    template <std::uint8_t Version>
    std::uint64_t Frame(std::uint64_t pos, Held& held, const Asked& asked) {
        constexpr FrameLayout layout = LayoutOf(Version);
        if (!held.Holds(pos, layout.headerBytes)) {
            held = {bytes_.HeldView(pos, layout.headerBytes), pos};
            if (held.bytes.size() < layout.headerBytes)
                return kWalkEnds;
        }
        const auto header = held.From(pos, layout.headerBytes);
        // The id is taken whole at once; its first character is the key's top byte.
        const std::uint32_t key = IdKeyOf<layout.idBytes>(header);
        if (!IsUpperLetter(static_cast<std::uint8_t>(key >> (8 * (layout.idBytes - 1)))))
            return kWalkEnds;
        const auto size = FrameSize<Version>(header);
        if (!size)
            return kWalkEnds;
        const std::uint64_t contentAt = pos + layout.headerBytes;
        const std::size_t which = RequestedPosition(key, asked.ids);
        if (which < asked.ids.size() && *size <= asked.maxSize) {
            const std::uint8_t formatFlags = layout.headerBytes == 10 ? header[9] : 0;
            if (!Content(which, contentAt, *size, formatFlags, held))
                return kWalkEnds;
        }
        return contentAt + *size;
    }

    // The stored content at, from the bytes viewed for the headers where they hold it: a read
    // may move what they were viewed in, and is left to what lies beyond them.
    std::span<const std::uint8_t> ContentAt(std::uint64_t at, std::size_t count, Held& held) {
        if (held.Holds(at, count))
            return held.From(at, count);
        held = {};
        return bytes_.View(at, count);
    }

    // False when the bytes end inside the kept content or the visit ends the walk.
    bool Content(std::size_t which, std::uint64_t at, std::uint32_t size, std::uint8_t formatFlags,
                 Held& held) {
        const auto form = desktop_ ? FormOf(version_, formatFlags, tagUnsynchronised_)
                                   : std::optional<ContentForm>(ContentForm{});
        if (!form || form->prefixBytes > size)
            return true;
        const std::size_t stored =
            std::min<std::size_t>(size, form->prefixBytes + request_.keepBytes);
        const auto content = ContentAt(at, stored, held);
        if (content.size() < stored)
            return false;
        const auto text = content.subspan(form->prefixBytes);
        if (!form->unsynchronised)
            return visit_(which, text);
        Resynchronise(text, resynchronised_);
        return visit_(which, resynchronised_);
    }

    ByteSource& bytes_;
    std::uint8_t version_;
    bool desktop_;
    bool tagUnsynchronised_;
    const FrameRequest& request_;
    const FrameVisit& visit_;
    // Kept from frame to frame, so that the frames of a tag resynchronise into one buffer.
    std::vector<std::uint8_t> resynchronised_;
};

// Where the first frame begins: after the extended header when the tag has one. In ID3v2.3 its
// size field does not count itself, in ID3v2.4 it does. A flag with frames right behind it (as
// some writers leave it) is taken for what the bytes show under the desktop rules.
std::uint64_t FirstFramePosition(ByteSource& bytes, std::uint64_t at, const TagHeader& header,
                                 CollectionRules rules) {
    if ((header.flags & kTagExtendedHeader) == 0)
        return at;
    const auto sizeField = bytes.View(at, 4);
    if (sizeField.size() < 4)
        return bytes.Size();
    if (rules == CollectionRules::Classic)
        return at + 4 + BigEndian32(sizeField);
    if (IsUpperLetter(sizeField[0]))
        return at;
    return header.majorVersion == 4 ? at + SevenBitSize(sizeField)
                                    : at + 4 + BigEndian32(sizeField);
}

} // namespace

bool ReadsVersion(std::uint8_t majorVersion, CollectionRules rules) {
    if (rules == CollectionRules::Classic)
        return majorVersion == 3;
    return majorVersion >= 2 && majorVersion <= 4;
}

std::optional<TagHeader> ReadStatedTagHeader(ByteSource& bytes, CollectionRules rules) {
    const auto head = bytes.View(0, kHeaderBytes);
    // Byte by byte rather than by a library compare: every track is asked.
    if (head.size() < kHeaderBytes || head[0] != 'I' || head[1] != 'D' || head[2] != '3')
        return std::nullopt;
    TagHeader header;
    header.majorVersion = head[3];
    header.flags = head[5];
    header.bodySize = static_cast<std::uint32_t>(SevenBitSize(head, 6));
    header.totalSize = static_cast<std::int32_t>(header.bodySize + kHeaderBytes);
    if (rules == CollectionRules::Desktop && header.majorVersion == 4 &&
        (header.flags & kTagFooter) != 0)
        header.totalSize += kFooterBytes;
    return header;
}

bool TagFits(ByteSource& bytes, const TagHeader& stated) {
    return bytes.Reaches(static_cast<std::uint64_t>(stated.totalSize));
}

std::optional<TagHeader> ReadTagHeader(ByteSource& bytes, CollectionRules rules) {
    auto header = ReadStatedTagHeader(bytes, rules);
    if (header && !TagFits(bytes, *header))
        header->totalSize = 0;
    return header;
}

void WalkFrames(ByteSource& bytes, const TagHeader& header, CollectionRules rules,
                const FrameRequest& request, const FrameVisit& visit) {
    if (!ReadsVersion(header.majorVersion, rules) || header.totalSize == 0)
        return;
    // An ID3v2.2 tag flagged as compressed has no scheme to undo it.
    if (header.majorVersion == 2 && (header.flags & kTagExtendedHeader) != 0)
        return;
    const bool unsynchronised = (header.flags & kTagUnsynchronisation) != 0;
    try {
        if (!unsynchronised || header.majorVersion == 4) {
            const std::uint64_t end = kHeaderBytes + std::uint64_t{header.bodySize};
            bytes.ExpectReadsBefore(end);
            Walk walk(bytes, header.majorVersion, rules, unsynchronised, request, visit);
            walk.Run(FirstFramePosition(bytes, kHeaderBytes, header, rules), end);
            return;
        }
        // Read whole before it is walked: a tag that cannot be whole is not read at all.
        if (!TagFits(bytes, header))
            return;
        const std::size_t stored = std::min<std::size_t>(header.bodySize, kMaxUnsynchronisedBytes);
        std::vector<std::uint8_t> body;
        Resynchronise(bytes.View(kHeaderBytes, stored), body);
        MemoryBytes resynchronised(body);
        Walk walk(resynchronised, header.majorVersion, rules, false, request, visit);
        walk.Run(FirstFramePosition(resynchronised, 0, header, rules), body.size());
    } catch (const FileError&) {
        // A read error ends the walk like the file's end would; the frames visited so far count.
    }
}

} // namespace orbalon::id3v2
