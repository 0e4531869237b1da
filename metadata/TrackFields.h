#pragma once

// What a track file's tag says about it, read by one precedence for the album view and the
// player alike: the tag that decides is the first found, and nothing of another tag is mixed in.
// Under the classic rules that is the ID3v2 tag the file opens with (of a version the rules do
// not read, it counts as a tag without texts), else the ID3v1 tag at its end. Under the desktop
// rules a FLAC, Ogg Vorbis or Opus file's Vorbis comments come first, as the only tag such a
// file has; an MP3 file's tags are read as under the classic rules, ID3v2.2 and 2.4 included.
// A read takes an MP3 file's first kilobyte and, where the frames go on past a picture, what
// follows the picture (the rest of the tag in one read when that is at most 4 KB, as padding
// mostly is), or the last 128 bytes of a file without an ID3v2 tag; a FLAC file's block headers
// up to its comments, an Ogg file's first pages up to its comments (their first 64 KB). A picture
// in a block or frame of its own is passed over, never read. A file opened as listed
// (OpenCheck::Listed) is looked at only where those reads do not show how far it runs.

#include "util/CollectionRules.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orbalon {

class ByteSource;
class ReadOnlyFile;

struct TrackFields {
    std::int32_t number = 0; // 0: the tag gives none
    std::string title, artist, album;
    // The four digits of the tag's year (the recording's, else the original release's); empty
    // when it gives none. Read under the desktop rules only.
    std::string year;
};

// What a read fills. The album view lists the number, the title and the year alone: its read
// leaves the artist and the album empty and spares their decoding.
enum class FieldScope { Whole, NumberTitleYear };

// Nothing when the file has no tag to go by. Never throws: a file that cannot be read past its
// opening is taken as untagged.
std::optional<TrackFields> ReadTrackFields(const ReadOnlyFile& file, CollectionRules rules,
                                           FieldScope scope = FieldScope::Whole);

// The same over bytes in memory.
std::optional<TrackFields> ReadTrackFieldsFromBytes(ByteSource& bytes, CollectionRules rules,
                                                    FieldScope scope = FieldScope::Whole);

// Where a read puts the fields, for a reader that keeps them in a record of its own, so that each
// text is decoded into its place and never moved after. Without an artist and an album (both
// null) the read is the album view's, FieldScope::NumberTitleYear. The targets are handed over as
// a fresh TrackFields has them (0 and empty), and stay so where the tag gives nothing.
struct TrackFieldTargets {
    std::int32_t* number;
    std::string* title;
    std::string* artist;
    std::string* album;
    std::string* year;
};

// False, the targets untouched, when the file has no tag to go by; never throws, as
// ReadTrackFields.
bool ReadTrackFieldsInto(const ReadOnlyFile& file, CollectionRules rules,
                         const TrackFieldTargets& targets);

} // namespace orbalon
