#include "metadata/TrackFields.h"

#include "metadata/ByteSource.h"
#include "metadata/FlacFile.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/OggFile.h"
#include "metadata/TagValues.h"
#include "metadata/VorbisComment.h"
#include "platform/FileSystem.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace orbalon {

namespace {

// The comments that carry the fields sit before any picture in what taggers write; a tag read
// takes at most this much of a comment packet or block.
constexpr std::size_t kMaxCommentBytes = 64 << 10;

enum VorbisField {
    Title,
    Artist,
    Album,
    Track,
    Date,
    Year,
    OriginalDate,
    OriginalYear,
    FieldCount
};
constexpr std::array<std::string_view, FieldCount> kVorbisNames{
    "TITLE", "ARTIST", "ALBUM", "TRACKNUMBER", "DATE", "YEAR", "ORIGINALDATE", "ORIGINALYEAR"};

int FieldPosition(std::string_view name) {
    const auto it = std::find(kVorbisNames.begin(), kVorbisNames.end(), name);
    return it == kVorbisNames.end() ? -1 : static_cast<int>(it - kVorbisNames.begin());
}

bool WantsArtistAndAlbum(FieldScope scope) {
    return scope == FieldScope::Whole;
}

bool Wanted(int position, FieldScope scope) {
    return position >= 0 &&
           (WantsArtistAndAlbum(scope) || (position != Artist && position != Album));
}

// A name given more than once counts with its first value.
TrackFields FieldsOfComments(std::span<const std::uint8_t> block, FieldScope scope) {
    std::array<std::optional<std::string>, FieldCount> values;
    for (auto& comment : ReadVorbisComments(block, [scope](std::string_view name) {
             return Wanted(FieldPosition(name), scope);
         })) {
        auto& value = values[static_cast<std::size_t>(FieldPosition(comment.name))];
        if (!value)
            value = DecodeText(Trim(comment.value));
    }
    const auto text = [&](VorbisField field) { return values[field].value_or(std::string()); };
    TrackFields fields{TrackNumberOf(text(Track)), text(Title), text(Artist), text(Album), {}};
    for (const VorbisField field : {Date, Year, OriginalDate, OriginalYear})
        if (fields.year.empty())
            fields.year = YearOf(text(field));
    return fields;
}

std::optional<TrackFields> FlacFields(ByteSource& bytes, FieldScope scope) {
    std::optional<TrackFields> fields;
    flac::WalkBlocks(
        bytes,
        [](std::uint8_t type, std::uint32_t) {
            return type == flac::VorbisComment ? kMaxCommentBytes : 0;
        },
        [&fields, scope](std::uint8_t, std::span<const std::uint8_t> block) {
            fields = FieldsOfComments(block, scope);
            return false;
        });
    return fields;
}

std::optional<TrackFields> OggFields(ByteSource& bytes, FieldScope scope) {
    const auto headers = ogg::ReadHeaders(bytes, kMaxCommentBytes);
    if (!headers)
        return std::nullopt;
    return FieldsOfComments(headers->comments, scope);
}

// False when the file has no ID3v1 tag.
bool ReadId3v1Fields(ByteSource& bytes, CollectionRules rules, FieldScope scope,
                     TrackFields& fields) {
    if (bytes.Size() < Tmp3Tag::kBlockSize)
        return false;
    const auto block = bytes.View(bytes.Size() - Tmp3Tag::kBlockSize, Tmp3Tag::kBlockSize);
    Tmp3Tag tag;
    tag.ParseTagBlock(block.data(), static_cast<std::int32_t>(block.size()));
    if (!tag.TagPresent())
        return false;
    fields.number = tag.Track();
    fields.title = tag.Title();
    if (WantsArtistAndAlbum(scope)) {
        fields.artist = tag.Artist();
        fields.album = tag.Album();
    }
    if (rules == CollectionRules::Desktop)
        fields.year = YearOf(tag.Year());
    return true;
}

// The texts go from the tag's frames straight into the fields, and only those the scope reads.
// False when the file opens with no ID3v2 tag.
bool ReadId3v2Fields(ByteSource& bytes, CollectionRules rules, FieldScope scope,
                     TrackFields& fields) {
    std::uint8_t number = 0;
    Id3v2Targets targets{.title = &fields.title, .track = &number};
    if (WantsArtistAndAlbum(scope)) {
        targets.artist = &fields.artist;
        targets.album = &fields.album;
    }
    if (rules == CollectionRules::Desktop)
        targets.year = &fields.year;
    try {
        if (!LoadId3v2Texts(bytes, rules, targets))
            return false;
    } catch (const FileError&) {
        // Thrown before any text is filled: the file is read as if it had no ID3v2 tag.
        return false;
    }
    fields.number = number;
    if (rules == CollectionRules::Desktop)
        fields.year = YearOf(fields.year);
    return true;
}

std::optional<TrackFields> Mp3Fields(ByteSource& bytes, CollectionRules rules, FieldScope scope) {
    // Filled where it is returned, so that no text is moved on the way out.
    std::optional<TrackFields> fields(std::in_place);
    if (!ReadId3v2Fields(bytes, rules, scope, *fields) &&
        !ReadId3v1Fields(bytes, rules, scope, *fields))
        fields.reset();
    return fields;
}

} // namespace

std::optional<TrackFields> ReadTrackFieldsFromBytes(ByteSource& bytes, CollectionRules rules,
                                                    FieldScope scope) {
    try {
        if (rules == CollectionRules::Desktop && flac::IsFlac(bytes))
            return FlacFields(bytes, scope);
        if (rules == CollectionRules::Desktop && ogg::IsOgg(bytes))
            return OggFields(bytes, scope);
        return Mp3Fields(bytes, rules, scope);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<TrackFields> ReadTrackFields(const ReadOnlyFile& file, CollectionRules rules,
                                           FieldScope scope) {
    FileBytes bytes(file);
    return ReadTrackFieldsFromBytes(bytes, rules, scope);
}

} // namespace orbalon
