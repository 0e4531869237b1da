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

bool WantsArtistAndAlbum(const TrackFieldTargets& targets) {
    return targets.artist != nullptr;
}

bool Wanted(int position, bool artistAndAlbum) {
    return position >= 0 && (artistAndAlbum || (position != Artist && position != Album));
}

// The fields of a tag read whole into the targets, each text moved once.
void Deliver(TrackFields&& fields, const TrackFieldTargets& targets) {
    *targets.number = fields.number;
    *targets.title = std::move(fields.title);
    if (WantsArtistAndAlbum(targets)) {
        *targets.artist = std::move(fields.artist);
        *targets.album = std::move(fields.album);
    }
    *targets.year = std::move(fields.year);
}

// A name given more than once counts with its first value.
TrackFields FieldsOfComments(std::span<const std::uint8_t> block, bool artistAndAlbum) {
    std::array<std::optional<std::string>, FieldCount> values;
    for (auto& comment : ReadVorbisComments(block, [artistAndAlbum](std::string_view name) {
             return Wanted(FieldPosition(name), artistAndAlbum);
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

bool ReadFlacFields(ByteSource& bytes, const TrackFieldTargets& targets) {
    bool found = false;
    flac::WalkBlocks(
        bytes,
        [](std::uint8_t type, std::uint32_t) {
            return type == flac::VorbisComment ? kMaxCommentBytes : 0;
        },
        [&found, &targets](std::uint8_t, std::span<const std::uint8_t> block) {
            Deliver(FieldsOfComments(block, WantsArtistAndAlbum(targets)), targets);
            found = true;
            return false;
        });
    return found;
}

bool ReadOggFields(ByteSource& bytes, const TrackFieldTargets& targets) {
    const auto headers = ogg::ReadHeaders(bytes, kMaxCommentBytes);
    if (!headers)
        return false;
    Deliver(FieldsOfComments(headers->comments, WantsArtistAndAlbum(targets)), targets);
    return true;
}

// False when the file has no ID3v1 tag.
bool ReadId3v1Fields(ByteSource& bytes, CollectionRules rules, const TrackFieldTargets& targets) {
    if (bytes.Size() < Tmp3Tag::kBlockSize)
        return false;
    const auto block = bytes.View(bytes.Size() - Tmp3Tag::kBlockSize, Tmp3Tag::kBlockSize);
    Tmp3Tag tag;
    tag.ParseTagBlock(block.data(), static_cast<std::int32_t>(block.size()));
    if (!tag.TagPresent())
        return false;
    *targets.number = tag.Track();
    *targets.title = tag.Title();
    if (WantsArtistAndAlbum(targets)) {
        *targets.artist = tag.Artist();
        *targets.album = tag.Album();
    }
    if (rules == CollectionRules::Desktop)
        *targets.year = YearOf(tag.Year());
    return true;
}

// The texts go from the tag's frames straight into the targets, and only those asked for.
// False when the file opens with no ID3v2 tag.
bool ReadId3v2Fields(ByteSource& bytes, CollectionRules rules, const TrackFieldTargets& targets) {
    std::uint8_t number = 0;
    Id3v2Targets texts{.title = targets.title, .track = &number};
    if (WantsArtistAndAlbum(targets)) {
        texts.artist = targets.artist;
        texts.album = targets.album;
    }
    if (rules == CollectionRules::Desktop)
        texts.year = targets.year;
    try {
        if (!LoadId3v2Texts(bytes, rules, texts))
            return false;
    } catch (const FileError&) {
        // Thrown before any text is filled: the file is read as if it had no ID3v2 tag.
        return false;
    }
    *targets.number = number;
    if (rules == CollectionRules::Desktop)
        *targets.year = YearOf(*targets.year);
    return true;
}

bool ReadFieldsInto(ByteSource& bytes, CollectionRules rules, const TrackFieldTargets& targets) {
    try {
        if (rules == CollectionRules::Desktop && flac::IsFlac(bytes))
            return ReadFlacFields(bytes, targets);
        if (rules == CollectionRules::Desktop && ogg::IsOgg(bytes))
            return ReadOggFields(bytes, targets);
        return ReadId3v2Fields(bytes, rules, targets) || ReadId3v1Fields(bytes, rules, targets);
    } catch (const FileError&) {
        return false;
    }
}

TrackFieldTargets TargetsIn(TrackFields& fields, FieldScope scope) {
    const bool whole = scope == FieldScope::Whole;
    return {&fields.number, &fields.title, whole ? &fields.artist : nullptr,
            whole ? &fields.album : nullptr, &fields.year};
}

} // namespace

std::optional<TrackFields> ReadTrackFieldsFromBytes(ByteSource& bytes, CollectionRules rules,
                                                    FieldScope scope) {
    // Filled where it is returned, so that no text is moved on the way out.
    std::optional<TrackFields> fields(std::in_place);
    if (!ReadFieldsInto(bytes, rules, TargetsIn(*fields, scope)))
        fields.reset();
    return fields;
}

std::optional<TrackFields> ReadTrackFields(const ReadOnlyFile& file, CollectionRules rules,
                                           FieldScope scope) {
    FileBytes bytes(file);
    return ReadTrackFieldsFromBytes(bytes, rules, scope);
}

bool ReadTrackFieldsInto(const ReadOnlyFile& file, CollectionRules rules,
                         const TrackFieldTargets& targets) {
    FileBytes bytes(file);
    return ReadFieldsInto(bytes, rules, targets);
}

} // namespace orbalon
