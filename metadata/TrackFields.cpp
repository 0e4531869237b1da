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

std::optional<TrackFields> Id3v1Fields(ByteSource& bytes, CollectionRules rules, FieldScope scope) {
    if (bytes.Size() < Tmp3Tag::kBlockSize)
        return std::nullopt;
    const auto block = bytes.View(bytes.Size() - Tmp3Tag::kBlockSize, Tmp3Tag::kBlockSize);
    Tmp3Tag tag;
    tag.ParseTagBlock(block.data(), static_cast<std::int32_t>(block.size()));
    if (!tag.TagPresent())
        return std::nullopt;
    TrackFields fields{tag.Track(), tag.Title(), {}, {}, {}};
    if (WantsArtistAndAlbum(scope)) {
        fields.artist = tag.Artist();
        fields.album = tag.Album();
    }
    if (rules == CollectionRules::Desktop)
        fields.year = YearOf(tag.Year());
    return fields;
}

unsigned Id3v2FieldsFor(CollectionRules rules, FieldScope scope) {
    unsigned fields = TID3v2::TitleField | TID3v2::TrackField;
    if (WantsArtistAndAlbum(scope))
        fields |= TID3v2::ArtistField | TID3v2::AlbumField;
    if (rules == CollectionRules::Desktop)
        fields |= TID3v2::YearField;
    return fields;
}

std::optional<TrackFields> Mp3Fields(ByteSource& bytes, CollectionRules rules, FieldScope scope) {
    TID3v2 id3v2;
    try {
        id3v2.LoadFromSource(bytes, rules, Id3v2FieldsFor(rules, scope));
    } catch (const FileError&) {
        id3v2 = TID3v2{};
    }
    if (!id3v2.TagFound)
        return Id3v1Fields(bytes, rules, scope);
    // Built where it is returned, so that the texts move once, from the tag into the fields, and
    // only those the scope has the tag read.
    std::optional<TrackFields> fields(std::in_place);
    fields->number = id3v2.TrackNo;
    fields->title = std::move(id3v2.TitleText);
    if (WantsArtistAndAlbum(scope)) {
        fields->artist = std::move(id3v2.ArtistText);
        fields->album = std::move(id3v2.AlbumText);
    }
    if (rules == CollectionRules::Desktop)
        fields->year = YearOf(id3v2.YearText);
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
