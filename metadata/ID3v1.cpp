/*
 * Reads the fixed-size ID3v1 block at the end of a file into fields that callers can then edit in
 * memory. LoadFromFile calls LoadFromStream, which locates the block and hands it to
 * ParseTagBlock. The setters ignore an unchanged value and otherwise set tagModified_; parsing
 * resets that flag and assigns the fields directly, so loading does not count as a change. The
 * genre is held both as an id and as text, and the parser and the two genre setters update them
 * together.
 */
#include "metadata/ID3v1.h"

#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace orbalon {

namespace {

// The ID3v1 genres (0-79), the Winamp extension (80-147) and one empty entry (148), spelled as
// the tags of the collection were written with them.
// clang-format off
constexpr std::array<std::string_view, 149> kGenreNames{
    /*   0 */ "Blues", "Classic Rock", "Country", "Dance", "Disco",
    /*   5 */ "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    /*  10 */ "New Age", "Oldies", "Other", "Pop", "R&B",
    /*  15 */ "Rap", "Reggae", "Rock", "Techno", "Industrial",
    /*  20 */ "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack",
    /*  25 */ "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    /*  30 */ "Fusion", "Trance", "Classical", "Instrumental", "Acid",
    /*  35 */ "House", "Game", "Sound Clip", "Gospel", "Noise",
    /*  40 */ "AlternRock", "Bass", "Soul", "Punk", "Space",
    /*  45 */ "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    /*  50 */ "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
    /*  55 */ "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    /*  60 */ "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    /*  65 */ "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes",
    /*  70 */ "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    /*  75 */ "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    /*  80 */ "Folk", "Folk/Rock", "National Folk", "Swing", "Fast Fusion",
    /*  85 */ "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
    /*  90 */ "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    /*  95 */ "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    /* 100 */ "Humour", "Speech", "Chanson", "Opera", "Chamber Music",
    /* 105 */ "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
    /* 110 */ "Satire", "Slow Jam", "Club", "Tango", "Samba",
    /* 115 */ "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    /* 120 */ "Duet", "Punk Rock", "Drum Solo", "Acapella", "Euro-House",
    /* 125 */ "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    /* 130 */ "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk",
    /* 135 */ "Beat", "Christian Gangs", "Heavy Metal", "Black Metal", "Crossover",
    /* 140 */ "Contemporary Ch?", "Cristian Rock", "Merengue", "Salsa", "Thrash Metal",
    /* 145 */ "Anime", "JPop", "Synthpop", "",
};
// clang-format on

constexpr std::string_view kAboutText = "Tmp3Tag 1.1: ID3v1 and ID3v1.1 tag component";
// What GenreID holds after the fields were cleared for a read.
constexpr std::int32_t kClearedGenreId = 94;

// Block offsets and widths of the fields.
constexpr std::size_t kTitleAt = 3, kArtistAt = 33, kAlbumAt = 63, kYearAt = 93, kCommentAt = 97;
// The fields follow one another: the title at 3 plus 30 bytes gives the artist at 33, the year at
// 93 plus 4 gives the comment at 97, and the comment plus 30 gives the genre at 127.
constexpr std::size_t kTextBytes = 30, kYearBytes = 4;
// The mark and the track are the last two of the comment's 30 bytes (97 to 126), so a comment
// beside a track has only 28.
constexpr std::size_t kTrackMarkAt = 125, kTrackAt = 126, kGenreAt = 127;

// A field of the block: up to its first NUL, trailing blanks and control characters removed
// (leading ones stay), then decoded.
std::string ReadTagField(const std::uint8_t* block, std::size_t offset, std::size_t width) {
    // A field that fills its width has no NUL; find then gives npos and substr keeps the whole
    // width. In an ID3v1.1 block the mark at 125 is itself a NUL, which keeps the track byte out
    // of the comment.
    std::string_view bytes(reinterpret_cast<const char*>(block) + offset, width);
    bytes = bytes.substr(0, bytes.find('\0'));
    return DecodeText(TrimRight(bytes));
}

} // namespace

// genres_ is the object's own copy of the table, and lookups by id and by name both go through it.
Tmp3Tag::Tmp3Tag()
    : about_(kAboutText), genre_(kGenreNames[0]), genres_(kGenreNames.begin(), kGenreNames.end()) {}

void Tmp3Tag::LoadFromFile(const std::string& fileName) {
    const ReadOnlyFile file(fileName);
    LoadFromStream(file, 0, static_cast<std::int64_t>(file.size()));
}

// The tag is sought in the last kBlockSize bytes of the range that starts at position and runs for
// size bytes. With position 0, size 1000 and the 128-byte block of ID3v1, the read is at 872.
void Tmp3Tag::LoadFromStream(const ReadOnlyFile& file, std::uint64_t position, std::int64_t size) {
    ClearFields();
    // Must come before blockAt is computed: a negative difference would turn into a huge unsigned
    // offset.
    if (size < kBlockSize) {
        tagPresent_ = false;
        return;
    }
    std::array<std::uint8_t, kBlockSize> block;
    const std::uint64_t blockAt = position + static_cast<std::uint64_t>(size - kBlockSize);
    if (file.readAt(blockAt, block.data(), block.size()) != block.size())
        throw FileError("Stream read error");
    ParseTagBlock(block.data(), kBlockSize);
}

void Tmp3Tag::ParseTagBlock(const std::uint8_t* block, std::int32_t size) {
    // Cleared again here because a block can also be parsed without LoadFromStream.
    ClearFields();
    tagPresent_ = false;
    tagModified_ = false;
    // The size is tested first, so a block that is too short is never read. Without "TAG" the
    // fields stay cleared and the tag counts as absent.
    if (size < kBlockSize || std::string_view(reinterpret_cast<const char*>(block), 3) != "TAG")
        return;
    tagPresent_ = true;
    title_ = ReadTagField(block, kTitleAt, kTextBytes);
    artist_ = ReadTagField(block, kArtistAt, kTextBytes);
    album_ = ReadTagField(block, kAlbumAt, kTextBytes);
    year_ = ReadTagField(block, kYearAt, kYearBytes);
    comment_ = ReadTagField(block, kCommentAt, kTextBytes);
    // ID3v1.1 marks its track byte with a NUL before it; a NUL track means no track after all.
    if (block[kTrackMarkAt] == 0 && block[kTrackAt] != 0) {
        v1Tag_ = false;
        track_ = block[kTrackAt];
    } else {
        // Reached when byte 125 belongs to the comment's text, or when it is NUL but the track is
        // 0.
        v1Tag_ = true;
        track_ = 0;
    }
    genreId_ = block[kGenreAt];
    // An id beyond the table, 149 to 255, is kept as stored with an empty name, whereas SetGenreID
    // throws for such an id.
    genre_ = GenreAt(genreId_);
}

void Tmp3Tag::Setv1Tag(bool v1) {
    if (v1 == v1Tag_)
        return;
    v1Tag_ = v1;
    tagModified_ = true;
}

// The width depends on v1Tag_ at the time of the call, so the track or the version has to be set
// before the comment for the matching width to apply.
void Tmp3Tag::SetComment(std::string_view comment) {
    SetText(comment_, comment, v1Tag_ ? kTextWidth : kShortCommentWidth);
}

// The version follows the track: a track other than 0 makes the tag ID3v1.1, and 0 makes it plain
// ID3v1.
void Tmp3Tag::SetTrack(std::int32_t track) {
    if (track == track_)
        return;
    track_ = track;
    v1Tag_ = track == 0;
    tagModified_ = true;
}

void Tmp3Tag::SetGenreID(std::int32_t id) {
    // This comes before the range check, so passing -1 again after SetGenre met an unknown name
    // returns quietly instead of throwing.
    if (id == genreId_)
        return;
    if (id < 0 || static_cast<std::size_t>(id) >= genres_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(id) + ")");
    genreId_ = id;
    genre_ = genres_[static_cast<std::size_t>(id)];
    tagModified_ = true;
}

void Tmp3Tag::SetGenre(std::string_view genre) {
    if (genre == genre_)
        return;
    // The text is kept as given, even where the table spells the name differently.
    genre_ = genre;
    const std::string key = UpperCaseRus(genre);
    const auto match = std::find_if(genres_.begin(), genres_.end(), [&](const std::string& name) {
        return UpperCaseRus(name) == key;
    });
    // "Rock" gives 17, its place in the table. A name the table lacks gives -1, and its text stays
    // in genre_. Where two entries match, the lower id wins.
    genreId_ = match == genres_.end() ? -1 : static_cast<std::int32_t>(match - genres_.begin());
    tagModified_ = true;
}

void Tmp3Tag::ClearFields() {
    // Only the id and the texts are reset here; the presence and modified flags are left to the
    // callers.
    genreId_ = kClearedGenreId;
    for (std::string* text : {&artist_, &title_, &album_, &year_, &comment_, &genre_})
        text->clear();
}

void Tmp3Tag::SetText(std::string& field, std::string_view value, std::int32_t width) {
    // Cutting comes before comparing, so a long value whose kept part equals the field is no
    // change.
    std::string cut = LeftPart(value, width);
    if (cut == field)
        return;
    field = std::move(cut);
    tagModified_ = true;
}

// Gives an empty name for an id outside the table, so that any genre byte can be loaded without an
// exception.
std::string Tmp3Tag::GenreAt(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= genres_.size())
        return {};
    return genres_[static_cast<std::size_t>(id)];
}

} // namespace orbalon
