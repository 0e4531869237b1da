/*
 * Pulls one picture or one lyrics text out of an audio file by recognising the format from its
 * bytes and walking that format's tag. The path functions open the file through OverFile and pass
 * it to the FromBytes functions, which choose FLAC, Ogg or, failing both, ID3v2. Pictures go
 * through a PictureChoice, which ends the search once a front cover is found; the search for
 * lyrics ends at the first text that is not empty. A view handed to a visitor lasts only until the
 * source's next call, so whatever is kept is copied.
 */
#include "metadata/EmbeddedContent.h"

#include "metadata/ByteSource.h"
#include "metadata/FlacFile.h"
#include "metadata/Id3v2Frames.h"
#include "metadata/Id3v2Text.h"
#include "metadata/OggFile.h"
#include "metadata/VorbisComment.h"
#include "platform/FileSystem.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <functional>

namespace orbalon {

namespace {

constexpr CollectionRules kRules = CollectionRules::Desktop;
// A picture in base64 takes a third more than its bytes; with the comments around it a comment
// packet holding the largest picture taken stays within this.
constexpr std::size_t kMaxCommentPacketBytes = kMaxEmbeddedPictureBytes / 3 * 4 + (1 << 20);

// Runs read over the open file at path; nothing when it cannot be opened or read.
template <class Result>
std::optional<Result> OverFile(const std::string& path,
                               const std::function<std::optional<Result>(ByteSource&)>& read) {
    // Opening the file is inside the try as well. The result must own its data, because file and
    // bytes are gone once this returns.
    try {
        const ReadOnlyFile file(path);
        FileBytes bytes(file);
        return read(bytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The Vorbis comment block of a FLAC or Ogg file; nothing for another file.
std::optional<std::vector<std::uint8_t>> VorbisCommentBlock(ByteSource& bytes,
                                                            std::size_t maxBytes) {
    if (ogg::IsOgg(bytes)) {
        auto headers = ogg::ReadHeaders(bytes, maxBytes);
        return headers ? std::optional(std::move(headers->comments)) : std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> block;
    // WalkBlocks returns nothing when a visit ends the walk, so success is read from block and not
    // from its result.
    flac::WalkBlocks(
        bytes,
        [maxBytes](std::uint8_t type, std::uint32_t) {
            // WalkBlocks caps this at the block's length; a block longer than maxBytes arrives as
            // its first maxBytes bytes.
            return type == flac::VorbisComment ? maxBytes : 0;
        },
        [&block](std::uint8_t, std::span<const std::uint8_t> content) {
            block.emplace(content.begin(), content.end());
            return false;
        });
    return block;
}

// Lets callers treat an empty text as not found and go on to the next candidate.
std::optional<std::string> NonEmpty(std::string text) {
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// An ID3v2 walk over the frames of the id given for the tag's version, of at most maxSize bytes
// each, for as long as visit asks for more.
void WalkId3v2(ByteSource& bytes, std::string_view id22, std::string_view id, std::uint32_t maxSize,
               const std::function<bool(std::span<const std::uint8_t>, std::uint8_t)>& visit) {
    const auto header = id3v2::ReadTagHeader(bytes, kRules);
    if (!header)
        return;
    // ID3v2.2 has three-letter frame ids and later versions four-letter ones, so the header must
    // be read before the id is chosen. The filter below only points to wanted, which therefore has
    // to live through the walk.
    const std::uint32_t wanted = id3v2::FrameIdKey(header->majorVersion == 2 ? id22 : id);
    id3v2::WalkFrames(bytes, *header, kRules, {std::span(&wanted, 1), maxSize, maxSize},
                      [&](std::size_t, std::span<const std::uint8_t> content) {
                          return visit(content, header->majorVersion);
                      });
}

// USLT content: encoding byte, a three-letter language, a description ending in NUL, the text.
std::string LyricsFrameText(std::span<const std::uint8_t> content) {
    const std::string_view bytes = AsChars(content);
    constexpr std::size_t kDescriptionAt = 4;
    if (bytes.size() <= kDescriptionAt)
        return {};
    // With encoding 0, "eng", "a", NUL and "Hi", the description starts at 4, its NUL is at 5 and
    // the text begins at 6. The encoding byte is passed along because the terminator of UTF-16
    // text is two bytes, not one.
    const std::size_t textAt = id3v2::TerminatedTextEnd(bytes[0], bytes, kDescriptionAt);
    return id3v2::EncodedText(bytes[0], bytes.substr(textAt));
}

std::optional<std::string> Id3v2Lyrics(ByteSource& bytes) {
    std::optional<std::string> lyrics;
    WalkId3v2(bytes, "ULT", "USLT", kMaxEmbeddedLyricsBytes,
              [&lyrics](std::span<const std::uint8_t> content, std::uint8_t) {
                  // A frame with empty text leaves lyrics unset, so the walk goes on to the next
                  // frame.
                  lyrics = NonEmpty(LyricsFrameText(content));
                  return !lyrics;
              });
    return lyrics;
}

std::optional<std::string> VorbisLyrics(std::span<const std::uint8_t> block) {
    const auto comments = ReadVorbisComments(
        block, [](std::string_view name) { return name == "LYRICS" || name == "UNSYNCEDLYRICS"; });
    // The first usable comment wins, whichever of the two names it has. The size limit applies to
    // the stored value, before trimming and decoding, and an oversized value does not stop the
    // search.
    for (const auto& comment : comments)
        if (comment.value.size() <= kMaxEmbeddedLyricsBytes)
            if (auto lyrics = NonEmpty(DecodeText(Trim(comment.value))))
                return lyrics;
    return std::nullopt;
}

std::optional<EmbeddedPicture> Id3v2Picture(ByteSource& bytes) {
    PictureChoice choice;
    // The extra 64 KiB leaves room for the fields before the picture, such as its description; the
    // limit on the picture itself is applied when the frame is parsed.
    WalkId3v2(bytes, "PIC", "APIC", kMaxEmbeddedPictureBytes + (1 << 16),
              [&choice](std::span<const std::uint8_t> content, std::uint8_t version) {
                  choice.Offer(ParseId3v2Picture(content, version));
                  return !choice.Settled();
              });
    return choice.Take();
}

std::optional<EmbeddedPicture> FlacPicture(ByteSource& bytes) {
    PictureChoice choice;
    // A picture block is asked for in full, since ParseFlacPicture refuses one whose lengths run
    // past its end. Blocks of other types are skipped unread.
    flac::WalkBlocks(
        bytes,
        [](std::uint8_t type, std::uint32_t length) -> std::size_t {
            return type == flac::Picture && length <= kMaxCommentPacketBytes ? length : 0;
        },
        [&choice](std::uint8_t, std::span<const std::uint8_t> block) {
            choice.Offer(ParseFlacPicture(block));
            return !choice.Settled();
        });
    return choice.Take();
}

std::optional<EmbeddedPicture> OggPicture(ByteSource& bytes) {
    const auto headers = ogg::ReadHeaders(bytes, kMaxCommentPacketBytes);
    if (!headers)
        return std::nullopt;
    PictureChoice choice;
    for (const auto& comment : ReadVorbisComments(headers->comments, [](std::string_view name) {
             return name == "METADATA_BLOCK_PICTURE";
         })) {
        // A value that fails to decode or parse offers nothing, and the next comment is tried.
        choice.Offer(ParseBase64FlacPicture(comment.value));
        if (choice.Settled())
            break;
    }
    return choice.Take();
}

} // namespace

std::optional<EmbeddedPicture> ReadEmbeddedPictureFromBytes(ByteSource& bytes) {
    // Caught here as well as in OverFile, because a caller may bring a source of its own.
    try {
        if (flac::IsFlac(bytes))
            return FlacPicture(bytes);
        if (ogg::IsOgg(bytes))
            return OggPicture(bytes);
        // ID3v2 needs no test of its own: without a tag header the walk visits nothing and the
        // choice stays empty.
        return Id3v2Picture(bytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<EmbeddedPicture> ReadEmbeddedPicture(const std::string& path) {
    return OverFile<EmbeddedPicture>(path, ReadEmbeddedPictureFromBytes);
}

std::optional<std::string> ReadEmbeddedLyricsFromBytes(ByteSource& bytes) {
    try {
        // Both formats store their comments in the same layout, so one parser serves them once the
        // block is out.
        if (flac::IsFlac(bytes) || ogg::IsOgg(bytes)) {
            const auto block = VorbisCommentBlock(bytes, kMaxCommentPacketBytes);
            return block ? VorbisLyrics(*block) : std::nullopt;
        }
        return Id3v2Lyrics(bytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadEmbeddedLyrics(const std::string& path) {
    return OverFile<std::string>(path, ReadEmbeddedLyricsFromBytes);
}

} // namespace orbalon
