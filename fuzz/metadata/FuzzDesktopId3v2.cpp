// The ID3v2 tag at the start of a file's bytes as the desktop rules read it: every version's
// fields, its pictures and its lyrics.

#include "metadata/ByteSource.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/ID3v2.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    orbalon::TID3v2 tag;
    tag.LoadFromBytes(std::span(data, size), orbalon::CollectionRules::Desktop);
    orbalon::MemoryBytes bytes(std::span(data, size));
    orbalon::ReadEmbeddedPictureFromBytes(bytes);
    orbalon::ReadEmbeddedLyricsFromBytes(bytes);
    return 0;
}
