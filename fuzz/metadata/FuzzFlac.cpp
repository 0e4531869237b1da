// A FLAC file's metadata blocks: the fields, the stream, the pictures and the lyrics.

#include "metadata/ByteSource.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    // Every input is read as FLAC, so that the walk is reached by more than the marker.
    std::vector<std::uint8_t> file{'f', 'L', 'a', 'C'};
    file.insert(file.end(), data, data + size);
    orbalon::MemoryBytes bytes(file);
    orbalon::ReadTrackFieldsFromBytes(bytes, orbalon::CollectionRules::Desktop);
    orbalon::ReadDesktopStreamInfo(bytes);
    orbalon::ReadEmbeddedPictureFromBytes(bytes);
    orbalon::ReadEmbeddedLyricsFromBytes(bytes);
    return 0;
}
