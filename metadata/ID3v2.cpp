#include "metadata/ID3v2.h"

#include "metadata/ByteSource.h"
#include "metadata/Id3v2Frames.h"
#include "metadata/Id3v2Text.h"
#include "metadata/TagValues.h"
#include "platform/FileSystem.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orbalon {

namespace {

// The frame walk keeps at most this much of a frame's content, its encoding byte included.
constexpr std::size_t kTextBufferBytes = 250;

// The first seven are the frames the classic rules read; the dates after them only the desktop
// ones do.
enum WantedFrame {
    Title,
    Artist,
    Album,
    Track,
    Year,
    Genre,
    Comment,
    RecordingDate,
    ReleaseDate,
    OriginalYear,
    OriginalDate,
    WantedCount
};
constexpr std::ptrdiff_t kClassicWantedCount = RecordingDate;
constexpr std::ptrdiff_t kDesktopWantedCount = WantedCount;
constexpr std::array<std::string_view, WantedCount> WantedFrameIds{
    "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TDRC", "TDRL", "TORY", "TDOR"};
// ID3v2.2 has no recording or original date of its own, only the original year.
constexpr std::array<std::string_view, WantedCount> WantedFrameIdsV22{
    "TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM", "", "", "TOR", ""};

constexpr std::array<std::uint32_t, WantedCount>
IdKeys(const std::array<std::string_view, WantedCount>& ids) {
    std::array<std::uint32_t, WantedCount> keys{};
    for (std::size_t i = 0; i < WantedCount; ++i)
        keys[i] = id3v2::FrameIdKey(ids[i]);
    return keys;
}

constexpr auto kWantedKeys = IdKeys(WantedFrameIds);
constexpr auto kWantedKeysV22 = IdKeys(WantedFrameIdsV22);

// The raw contents of the wanted frames, in WantedFrameIds order, each held in a place of its
// own: keeping a frame makes no string, and the texts start empty by their lengths alone.
class FrameTexts {
public:
    void Keep(std::size_t frame, std::span<const std::uint8_t> content) {
        const std::size_t length = std::min(content.size(), kTextBufferBytes);
        std::copy_n(content.begin(), length, texts_[frame].begin());
        lengths_[frame] = static_cast<std::uint8_t>(length);
    }
    std::string_view operator[](std::size_t frame) const {
        return {texts_[frame].data(), lengths_[frame]};
    }

private:
    // Left uninitialised: only the first lengths_[frame] bytes of a place are ever read.
    std::array<std::array<char, kTextBufferBytes>, WantedCount> texts_;
    static_assert(kTextBufferBytes <= 0xFF, "a kept length fits a byte");
    std::array<std::uint8_t, WantedCount> lengths_{};
};

// Which of the seven texts have a target, in WantedFrameIds order.
using TargetedTexts = std::array<bool, kClassicWantedCount>;

TargetedTexts TextsTargeted(const Id3v2Targets& targets) {
    return {targets.title != nullptr,  targets.artist != nullptr, targets.album != nullptr,
            targets.track != nullptr,  targets.year != nullptr,   targets.genre != nullptr,
            targets.comment != nullptr};
}

// The frames a walk asks for: those the rules read in a tag of the version whose text has a
// target, settled once a walk, with where each stands in WantedFrameIds.
class WantedFrames {
public:
    WantedFrames(std::uint8_t majorVersion, CollectionRules rules, const Id3v2Targets& targets) {
        const auto count =
            rules == CollectionRules::Classic ? kClassicWantedCount : kDesktopWantedCount;
        const auto& keys = majorVersion == 2 ? kWantedKeysV22 : kWantedKeys;
        const TargetedTexts targeted = TextsTargeted(targets);
        for (std::size_t frame = 0; frame < static_cast<std::size_t>(count); ++frame) {
            // Each of the first seven frames fills its own text, every date the year.
            if (targeted[std::min<std::size_t>(frame, Year)] && keys[frame] != 0) {
                frames_[count_] = static_cast<std::uint8_t>(frame);
                ids_[count_++] = keys[frame];
            }
        }
    }

    std::span<const std::uint32_t> Ids() const { return std::span(ids_).first(count_); }
    // The frame, in WantedFrameIds order, of the id at which among Ids().
    std::size_t Frame(std::size_t which) const { return frames_[which]; }

private:
    std::array<std::uint32_t, WantedCount> ids_{};
    std::array<std::uint8_t, WantedCount> frames_{};
    std::size_t count_ = 0;
};

// A comment frame's content: encoding byte, a three-letter language, a description ending in
// NUL, then the text. Like a single-byte one, a UTF-16 description and its NUL stay in front of
// the text.
std::string CommentFrameText(std::string_view raw) {
    constexpr std::size_t kTextAt = 4;
    if (raw.size() <= kTextAt)
        return {};
    if (raw[0] != id3v2::Utf16)
        return DecodeText(Trim(raw.substr(kTextAt)));
    const std::string_view bytes = raw.substr(kTextAt);
    const std::size_t end = id3v2::TerminatedTextEnd(id3v2::Utf16, bytes, 0);
    if (end == bytes.size())
        return Trim(Utf16ToUtf8(bytes, false));
    const bool bigEndian = bytes.substr(0, 2) == "\xFE\xFF";
    return Trim(Utf16ToUtf8(bytes.substr(0, end - 2), bigEndian) + '\0' +
                Utf16ToUtf8(bytes.substr(end), bigEndian));
}

// Drops the numeric genre references "(17)" in front: everything up to the last ")".
std::string StripGenreReference(std::string_view text) {
    const std::string trimmed = Trim(text);
    const auto close = trimmed.rfind(')');
    return close == std::string::npos ? trimmed : trimmed.substr(close + 1);
}

std::string FirstYearText(const FrameTexts& texts, CollectionRules rules) {
    for (const WantedFrame frame : {Year, RecordingDate, ReleaseDate, OriginalYear, OriginalDate}) {
        std::string text = id3v2::FrameText(texts[frame], rules);
        if (!text.empty() || rules == CollectionRules::Classic)
            return text;
    }
    return {};
}

// Only the texts with a target are decoded: the album view's read wants three of the seven.
void FillTargets(const Id3v2Targets& targets, const FrameTexts& texts, CollectionRules rules) {
    const auto text = [&](WantedFrame frame) { return id3v2::FrameText(texts[frame], rules); };
    if (targets.title)
        *targets.title = text(Title);
    if (targets.artist)
        *targets.artist = text(Artist);
    if (targets.album)
        *targets.album = text(Album);
    if (targets.track) {
        const auto digits = id3v2::AsciiFrameText(texts[Track], rules);
        *targets.track = digits ? TrackNumberOf(*digits) : TrackNumberOf(text(Track));
    }
    if (targets.year)
        *targets.year = FirstYearText(texts, rules);
    if (targets.genre)
        *targets.genre = StripGenreReference(text(Genre));
    if (targets.comment)
        *targets.comment = CommentFrameText(texts[Comment]);
}

// A later frame of an id replaces an earlier one.
void CollectFrames(ByteSource& bytes, const id3v2::TagHeader& header, CollectionRules rules,
                   const Id3v2Targets& targets, FrameTexts& texts) {
    const WantedFrames wanted(header.majorVersion, rules, targets);
    id3v2::WalkFrames(bytes, header, rules, {wanted.Ids(), kTextBufferBytes},
                      [&texts, &wanted](std::size_t which, std::span<const std::uint8_t> content) {
                          texts.Keep(wanted.Frame(which), content);
                          return true;
                      });
}

} // namespace

void TID3v2::Clear() {
    TagFound = false;
    MajorVersion = 0;
    TagSize = 0;
    TrackNo = 0;
    for (std::string* text :
         {&TitleText, &ArtistText, &AlbumText, &YearText, &GenreText, &CommentText})
        text->clear();
}

std::optional<Id3v2TagFound> LoadId3v2Texts(ByteSource& bytes, CollectionRules rules,
                                            const Id3v2Targets& targets) {
    if (bytes.View(0, id3v2::kHeaderBytes).size() < id3v2::kHeaderBytes)
        return std::nullopt;
    // The frames are walked before the tag's fit in the file is asked: the walk's last read
    // mostly shows it, where a look at the file's size would be a request of its own.
    const auto header = id3v2::ReadStatedTagHeader(bytes, rules);
    if (!header)
        return std::nullopt;
    const bool readsFrames = id3v2::ReadsVersion(header->majorVersion, rules);
    FrameTexts texts;
    if (readsFrames)
        CollectFrames(bytes, *header, rules, targets, texts);
    const Id3v2TagFound found{header->majorVersion,
                              id3v2::TagFits(bytes, *header) ? header->totalSize : 0};
    if (readsFrames && found.TagSize != 0)
        FillTargets(targets, texts, rules);
    return found;
}

bool TID3v2::LoadFromSource(ByteSource& bytes, CollectionRules rules) {
    Clear();
    if (bytes.View(0, id3v2::kHeaderBytes).size() < id3v2::kHeaderBytes)
        return false;
    const auto found = LoadId3v2Texts(
        bytes, rules,
        {&TitleText, &ArtistText, &AlbumText, &TrackNo, &YearText, &GenreText, &CommentText});
    if (found) {
        TagFound = true;
        MajorVersion = found->MajorVersion;
        TagSize = found->TagSize;
    }
    return true;
}

bool TID3v2::LoadFromFile(const std::string& fileName) {
    try {
        return LoadFromOpenFile(ReadOnlyFile(fileName));
    } catch (const FileError&) {
        Clear();
        return false;
    }
}

bool TID3v2::LoadFromOpenFile(const ReadOnlyFile& file, CollectionRules rules) {
    try {
        FileBytes bytes(file);
        return LoadFromSource(bytes, rules);
    } catch (const FileError&) {
        Clear();
        return false;
    }
}

bool TID3v2::LoadFromBytes(std::span<const std::uint8_t> file, CollectionRules rules) {
    MemoryBytes bytes(file);
    return LoadFromSource(bytes, rules);
}

} // namespace orbalon
