#pragma once

// The texts of seven frames of the ID3v2 tag at the start of an MP3 file. Under the classic rules
// only ID3v2.3 tags are read, tags of other major versions reported as present with no texts;
// under the desktop rules ID3v2.2 and 2.4 too, and the year from the recording, the release or,
// failing both, the original release date. Files are only read.

#include "util/CollectionRules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orbalon {

class ByteSource;
class ReadOnlyFile;

// Where a load puts the texts it reads, for a reader that keeps them in fields of its own: the
// frames of a text without a target are passed over. A target the tag gives nothing for is left
// as it was, so the targets are handed over empty.
struct Id3v2Targets {
    std::string* title = nullptr;
    std::string* artist = nullptr;
    std::string* album = nullptr;
    // 0 = no track number, not a number, or one outside 0-255.
    std::uint8_t* track = nullptr;
    std::string* year = nullptr;
    std::string* genre = nullptr;
    std::string* comment = nullptr;
};

// What a load finds of the tag itself; TagSize as TID3v2 gives it.
struct Id3v2TagFound {
    std::uint8_t MajorVersion = 0;
    std::int32_t TagSize = 0;
};

// The tag's texts straight into the targets; nothing when the bytes do not open with an ID3v2
// tag. Throws FileError when the first 10 bytes cannot be read.
std::optional<Id3v2TagFound> LoadId3v2Texts(ByteSource& bytes, CollectionRules rules,
                                            const Id3v2Targets& targets);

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
    // The same over the bytes of a source another reader shares. Throws FileError when its first
    // 10 bytes cannot be read.
    bool LoadFromSource(ByteSource& bytes, CollectionRules rules);

private:
    // Back to a tag not yet loaded, each text emptied where it stands.
    void Clear();
};

} // namespace orbalon
