#pragma once

// The texts of seven frames of the ID3v2 tag at the start of an MP3 file. Under the classic rules
// only ID3v2.3 tags are read, tags of other major versions reported as present with no texts;
// under the desktop rules ID3v2.2 and 2.4 too, and the year from the recording, the release or,
// failing both, the original release date. Files are only read.

#include "util/CollectionRules.h"

#include <cstdint>
#include <span>
#include <string>

namespace orbalon {

class ByteSource;
class ReadOnlyFile;

class TID3v2 {
public:
    bool TagFound = false;
    std::uint8_t MajorVersion = 0;
    // The whole tag with its 10-byte header; 0 when the stated length runs past the file's end.
    std::int32_t TagSize = 0;
    std::string TitleText, ArtistText, AlbumText;
    // 0 = no track number, not a number, or one outside 0-255.
    std::uint8_t TrackNo = 0;
    // Under the desktop rules the first of TYER, TDRC, TDRL, TORY and TDOR (a date as written).
    std::string YearText, GenreText, CommentText;

    // The texts a load fills, as a set of bits: the others stay empty, their frames unread.
    enum Field : unsigned {
        TitleField = 1u << 0,
        ArtistField = 1u << 1,
        AlbumField = 1u << 2,
        TrackField = 1u << 3,
        YearField = 1u << 4,
        GenreField = 1u << 5,
        CommentField = 1u << 6,
        AllFields = (1u << 7) - 1
    };

    // True when the file's first 10 bytes could be read, tag or not; false when the file cannot
    // be opened or read, or is shorter than 10 bytes. Never throws for a file's sake: the outcome
    // is in the fields, which describe this file only.
    bool LoadFromFile(const std::string& fileName);
    // The same over a file already open, which stays open for its other readers.
    bool LoadFromOpenFile(const ReadOnlyFile& file,
                          CollectionRules rules = CollectionRules::Classic);
    // The same over a file's bytes held in memory.
    bool LoadFromBytes(std::span<const std::uint8_t> file,
                       CollectionRules rules = CollectionRules::Classic);
    // The same over the bytes of a source another reader shares, filling only the fields asked
    // for. Throws FileError when its first 10 bytes cannot be read.
    bool LoadFromSource(ByteSource& bytes, CollectionRules rules, unsigned fields = AllFields);

private:
    // Back to a tag not yet loaded, each text emptied where it stands.
    void Clear();
};

} // namespace orbalon
