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

// A frame id as one number, so that a frame's id is matched against the wanted ones without a
// string comparison each. No id opens with a NUL, so a three-character one and an empty entry
// meet no four-character id.
constexpr std::uint32_t IdKey(std::string_view id) {
    std::uint32_t key = 0;
    for (const char c : id)
        key = key << 8 | static_cast<std::uint8_t>(c);
    return key;
}

// The same for a frame's id as the walk gives it, three or four characters.
std::uint32_t FrameIdKey(std::string_view id) {
    if (id.size() != 4)
        return IdKey(id);
    return BigEndian32(std::span(reinterpret_cast<const std::uint8_t*>(id.data()), 4));
}

constexpr std::array<std::uint32_t, WantedCount>
IdKeys(const std::array<std::string_view, WantedCount>& ids) {
    std::array<std::uint32_t, WantedCount> keys{};
    for (std::size_t i = 0; i < WantedCount; ++i)
        keys[i] = IdKey(ids[i]);
    return keys;
}

constexpr auto kWantedKeys = IdKeys(WantedFrameIds);
constexpr auto kWantedKeysV22 = IdKeys(WantedFrameIdsV22);

// The raw contents of the wanted frames, in WantedFrameIds order; empty when absent.
using FrameTexts = std::array<std::string, WantedCount>;

// The field a frame fills: each of the first seven its own, every date the year.
unsigned FieldOf(WantedFrame frame) {
    return 1u << std::min<unsigned>(frame, Year);
}

// The frames a walk keeps: those the rules read whose field is asked for, settled once a walk so
// that each frame's id is compared with those few alone.
class WantedFrames {
public:
    WantedFrames(CollectionRules rules, unsigned fields) {
        const auto count =
            rules == CollectionRules::Classic ? kClassicWantedCount : kDesktopWantedCount;
        for (int position = 0; position < count; ++position) {
            if ((FieldOf(static_cast<WantedFrame>(position)) & fields) != 0)
                positions_[count_++] = position;
        }
    }

    // Where the frame stands among the wanted ones; -1 when it is none of them.
    int Position(std::string_view frameId) const {
        const auto& keys = frameId.size() == 3 ? kWantedKeysV22 : kWantedKeys;
        const std::uint32_t key = FrameIdKey(frameId);
        for (std::size_t i = 0; i < count_; ++i) {
            const int position = positions_[i];
            if (keys[static_cast<std::size_t>(position)] == key)
                return position;
        }
        return -1;
    }

private:
    std::array<int, WantedCount> positions_{};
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

// Only the fields asked for are decoded, into a tag just reset: the others stay empty, as the
// album view's read, which wants three of the seven, finds them.
void FillFields(TID3v2& tag, const FrameTexts& texts, CollectionRules rules, unsigned fields) {
    const auto asked = [fields](WantedFrame frame) { return (fields & FieldOf(frame)) != 0; };
    const auto text = [&](WantedFrame frame) { return id3v2::FrameText(texts[frame], rules); };
    if (asked(Title))
        tag.TitleText = text(Title);
    if (asked(Artist))
        tag.ArtistText = text(Artist);
    if (asked(Album))
        tag.AlbumText = text(Album);
    if (asked(Track))
        tag.TrackNo = TrackNumberOf(text(Track));
    if (asked(Year))
        tag.YearText = FirstYearText(texts, rules);
    if (asked(Genre))
        tag.GenreText = StripGenreReference(text(Genre));
    if (asked(Comment))
        tag.CommentText = CommentFrameText(texts[Comment]);
}

// A later frame of an id replaces an earlier one. The walk visits a frame right after it asks
// what to keep of it, so the frame's place is looked up once.
FrameTexts CollectFrames(ByteSource& bytes, const id3v2::TagHeader& header, CollectionRules rules,
                         unsigned fields) {
    FrameTexts texts;
    const WantedFrames wanted(rules, fields);
    int position = -1;
    id3v2::WalkFrames(
        bytes, header, rules,
        [&wanted, &position](std::string_view id, std::uint32_t) {
            position = wanted.Position(id);
            return position >= 0 ? kTextBufferBytes : 0;
        },
        [&texts, &position](std::string_view, std::span<const std::uint8_t> content) {
            texts[static_cast<std::size_t>(position)].assign(AsChars(content));
        });
    return texts;
}

} // namespace

bool TID3v2::LoadFromSource(ByteSource& bytes, CollectionRules rules, unsigned fields) {
    *this = TID3v2{};
    if (bytes.View(0, id3v2::kHeaderBytes).size() < id3v2::kHeaderBytes)
        return false;
    // The frames are walked before the tag's fit in the file is asked: the walk's last read
    // mostly shows it, where a look at the file's size would be a request of its own.
    const auto header = id3v2::ReadStatedTagHeader(bytes, rules);
    if (!header)
        return true;
    TagFound = true;
    MajorVersion = header->majorVersion;
    const bool readsFrames = id3v2::ReadsVersion(MajorVersion, rules);
    const FrameTexts texts =
        readsFrames ? CollectFrames(bytes, *header, rules, fields) : FrameTexts{};
    TagSize = id3v2::TagFits(bytes, *header) ? header->totalSize : 0;
    if (readsFrames && TagSize != 0)
        FillFields(*this, texts, rules, fields);
    return true;
}

bool TID3v2::LoadFromFile(const std::string& fileName) {
    try {
        return LoadFromOpenFile(ReadOnlyFile(fileName));
    } catch (const FileError&) {
        *this = TID3v2{};
        return false;
    }
}

bool TID3v2::LoadFromOpenFile(const ReadOnlyFile& file, CollectionRules rules) {
    try {
        FileBytes bytes(file);
        return LoadFromSource(bytes, rules);
    } catch (const FileError&) {
        *this = TID3v2{};
        return false;
    }
}

bool TID3v2::LoadFromBytes(std::span<const std::uint8_t> file, CollectionRules rules) {
    MemoryBytes bytes(file);
    return LoadFromSource(bytes, rules);
}

} // namespace orbalon
