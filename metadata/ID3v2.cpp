#include "metadata/ID3v2.h"

#include "platform/FileSystem.h"
#include "util/Numbers.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace orbalon {

namespace {

constexpr std::size_t kTagHeaderBytes = 10;
constexpr std::size_t kFrameHeaderBytes = 10;
// The frame walk keeps at most this much of a frame's content, its encoding byte included.
constexpr std::size_t kTextBufferBytes = 250;
// An unsynchronised tag has to be read before it can be walked; at most this much of it is, and
// frames beyond are not reached.
constexpr std::size_t kMaxUnsynchronisedBytes = 4 << 20;
// Enough for any real tag; a stated size of hundreds of megabytes of empty frames ends here.
constexpr std::size_t kMaxFrameCount = 10'000;
// The file is read in pieces of this size, so that the tag header and the small text frames
// that open a tag come in one read, and a picture frame is skipped, not read.
constexpr std::size_t kFileChunk = 1024;

constexpr std::uint8_t kFlagUnsynchronisation = 0x80;
constexpr std::uint8_t kFlagExtendedHeader = 0x40;
constexpr char kEncodingUtf16 = 1;

enum WantedFrame { Title, Artist, Album, Track, Year, Genre, Comment, WantedCount };
constexpr std::array<std::string_view, WantedCount> WantedFrameIds{"TIT2", "TPE1", "TALB", "TRCK",
                                                                   "TYER", "TCON", "COMM"};

// The raw contents of the wanted frames, in WantedFrameIds order; empty when absent.
using FrameTexts = std::array<std::string, WantedCount>;

// The bytes of a file held in memory.
class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const { return bytes_.size(); }
    // Up to count bytes at offset; fewer where the bytes end.
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) const {
        if (offset >= bytes_.size())
            return {};
        const auto at = static_cast<std::size_t>(offset);
        return bytes_.subspan(at, std::min(count, bytes_.size() - at));
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// The bytes of an open file, read in chunks; a view lasts until the next one. Throws FileError.
class FileBytes {
public:
    explicit FileBytes(const ReadOnlyFile& file) : file_(file) {}
    std::uint64_t Size() const { return file_.size(); }
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) {
        if (offset >= chunkAt_ && offset - chunkAt_ + count <= chunkSize_)
            return std::span(chunk_).subspan(static_cast<std::size_t>(offset - chunkAt_), count);
        if (count > kFileChunk) {
            large_.resize(count);
            large_.resize(file_.readAt(offset, large_.data(), count));
            return large_;
        }
        chunkAt_ = offset;
        chunkSize_ = file_.readAt(offset, chunk_.data(), chunk_.size());
        return std::span(chunk_).first(std::min(count, chunkSize_));
    }

private:
    const ReadOnlyFile& file_;
    std::array<std::uint8_t, kFileChunk> chunk_{};
    std::uint64_t chunkAt_ = 0;
    std::size_t chunkSize_ = 0;
    std::vector<std::uint8_t> large_;
};

std::uint32_t BigEndian32(std::span<const std::uint8_t> b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
}

// The tag's length with its header, or 0 when that runs past the file's end. Each size byte is
// taken whole, its top bit included.
std::int32_t TotalTagSize(std::span<const std::uint8_t> header, std::uint64_t fileSize) {
    const std::uint64_t total = (std::uint64_t{header[6]} << 21) +
                                (std::uint64_t{header[7]} << 14) + (std::uint64_t{header[8]} << 7) +
                                header[9] + kTagHeaderBytes;
    return total > fileSize ? 0 : static_cast<std::int32_t>(total);
}

int WantedPosition(std::string_view frameId) {
    const auto it = std::find(WantedFrameIds.begin(), WantedFrameIds.end(), frameId);
    return it == WantedFrameIds.end() ? -1 : static_cast<int>(it - WantedFrameIds.begin());
}

// Walks the frames from begin while below end, keeping the wanted ones; a later frame of an id
// replaces an earlier one. The walk ends at the first byte that cannot open a frame id (padding,
// garbage), at a size that does not fit 31 bits, or where the bytes end; what was kept stays.
template <class Bytes>
void CollectFrames(Bytes& bytes, std::uint64_t begin, std::uint64_t end, FrameTexts& texts) {
    std::uint64_t pos = begin;
    for (std::size_t frames = 0; pos < end && frames < kMaxFrameCount; ++frames) {
        const auto header = bytes.View(pos, kFrameHeaderBytes);
        if (header.size() < kFrameHeaderBytes || header[0] < 'A' || header[0] > 'Z' ||
            header[4] >= 0x80)
            return;
        const int wanted =
            WantedPosition(std::string_view(reinterpret_cast<const char*>(header.data()), 4));
        const std::uint32_t size = BigEndian32(header.subspan(4, 4));
        pos += kFrameHeaderBytes;
        if (wanted >= 0) {
            const std::size_t keep = std::min<std::size_t>(size, kTextBufferBytes);
            const auto content = bytes.View(pos, keep);
            if (content.size() < keep)
                return;
            texts[wanted].assign(content.begin(), content.end());
        }
        pos += size;
    }
}

// Where the first frame begins: after the extended header when the tag has one. Its size field
// does not count itself.
template <class Bytes>
std::uint64_t FirstFramePosition(Bytes& bytes, std::uint64_t at, bool extended) {
    if (!extended)
        return at;
    const auto sizeField = bytes.View(at, 4);
    if (sizeField.size() < 4)
        return bytes.Size();
    return at + 4 + BigEndian32(sizeField);
}

// Undoes unsynchronisation: every FF 00 becomes FF.
std::vector<std::uint8_t> Resynchronise(std::span<const std::uint8_t> stored) {
    std::vector<std::uint8_t> out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        out.push_back(stored[i]);
        if (stored[i] == 0xFF && i + 1 < stored.size() && stored[i + 1] == 0x00)
            ++i;
    }
    return out;
}

template <class Bytes>
void ReadFrames(Bytes& bytes, std::uint8_t flags, std::int32_t tagSize, FrameTexts& texts) {
    const bool extended = (flags & kFlagExtendedHeader) != 0;
    if ((flags & kFlagUnsynchronisation) == 0) {
        CollectFrames(bytes, FirstFramePosition(bytes, kTagHeaderBytes, extended),
                      static_cast<std::uint64_t>(tagSize), texts);
        return;
    }
    const std::size_t stored = std::min<std::size_t>(
        static_cast<std::size_t>(tagSize) - kTagHeaderBytes, kMaxUnsynchronisedBytes);
    const std::vector<std::uint8_t> body = Resynchronise(bytes.View(kTagHeaderBytes, stored));
    MemoryBytes resynchronised(body);
    CollectFrames(resynchronised, FirstFramePosition(resynchronised, 0, extended), body.size(),
                  texts);
}

// A text frame's content: its encoding byte, then the text.
std::string FrameText(std::string_view raw) {
    if (!raw.empty() && raw[0] == kEncodingUtf16)
        return Trim(Utf16ToUtf8(raw.substr(1), false));
    return DecodeText(Trim(raw));
}

// A UTF-16 description and text; like a single-byte one, the description and its NUL stay in
// front of the text.
std::string Utf16DescribedText(std::string_view bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
            const bool bigEndian = bytes.substr(0, 2) == "\xFE\xFF";
            return Utf16ToUtf8(bytes.substr(0, i), bigEndian) + '\0' +
                   Utf16ToUtf8(bytes.substr(i + 2), bigEndian);
        }
    }
    return Utf16ToUtf8(bytes, false);
}

// A comment frame's content: encoding byte, a three-letter language, a description ending in
// NUL, then the text.
std::string CommentFrameText(std::string_view raw) {
    constexpr std::size_t kTextAt = 4;
    if (raw.size() <= kTextAt)
        return {};
    if (raw[0] == kEncodingUtf16)
        return Trim(Utf16DescribedText(raw.substr(kTextAt)));
    return DecodeText(Trim(raw.substr(kTextAt)));
}

// The number before a "/" (the count of tracks after it), as a whole; 0 when it is not a number
// or does not fit the byte.
std::uint8_t ParseTrackNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    const auto number = WholeNumberValue(std::string_view(trimmed).substr(0, trimmed.find('/')));
    if (!number || *number < 0 || *number > 255)
        return 0;
    return static_cast<std::uint8_t>(*number);
}

// Drops the numeric genre references "(17)" in front: everything up to the last ")".
std::string StripGenreReference(std::string_view text) {
    const std::string trimmed = Trim(text);
    const auto close = trimmed.rfind(')');
    return close == std::string::npos ? trimmed : trimmed.substr(close + 1);
}

void FillFields(TID3v2& tag, const FrameTexts& texts) {
    tag.TitleText = FrameText(texts[Title]);
    tag.ArtistText = FrameText(texts[Artist]);
    tag.AlbumText = FrameText(texts[Album]);
    tag.TrackNo = ParseTrackNumber(FrameText(texts[Track]));
    tag.YearText = FrameText(texts[Year]);
    tag.GenreText = StripGenreReference(FrameText(texts[Genre]));
    tag.CommentText = CommentFrameText(texts[Comment]);
}

template <class Bytes> bool Load(TID3v2& tag, Bytes& bytes) {
    tag = TID3v2{};
    std::array<std::uint8_t, kTagHeaderBytes> header;
    const auto first = bytes.View(0, kTagHeaderBytes);
    if (first.size() < kTagHeaderBytes)
        return false;
    std::copy(first.begin(), first.end(), header.begin());
    if (header[0] != 'I' || header[1] != 'D' || header[2] != '3')
        return true;
    tag.TagFound = true;
    tag.MajorVersion = header[3];
    tag.TagSize = TotalTagSize(header, bytes.Size());
    if (tag.MajorVersion != 3 || tag.TagSize == 0)
        return true;
    FrameTexts texts;
    try {
        ReadFrames(bytes, header[5], tag.TagSize, texts);
    } catch (const FileError&) {
        // A read error ends the walk like the file's end would; the frames kept so far count.
    }
    FillFields(tag, texts);
    return true;
}

} // namespace

bool TID3v2::LoadFromFile(const std::string& fileName) {
    try {
        return LoadFromOpenFile(ReadOnlyFile(fileName));
    } catch (const FileError&) {
        *this = TID3v2{};
        return false;
    }
}

bool TID3v2::LoadFromOpenFile(const ReadOnlyFile& file) {
    try {
        FileBytes bytes(file);
        return Load(*this, bytes);
    } catch (const FileError&) {
        *this = TID3v2{};
        return false;
    }
}

bool TID3v2::LoadFromBytes(std::span<const std::uint8_t> file) {
    MemoryBytes bytes(file);
    return Load(*this, bytes);
}

} // namespace orbalon
