// A FLAC or an Ogg file (Vorbis, Opus): the fields, the stream, the pictures and the lyrics.

#include "metadata/ByteSource.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 20)
        return 0;
    // The first byte picks the container, whose marker is put in front, so that the walks are
    // reached by more than the marker.
    std::vector<std::uint8_t> file = data[0] & 1 ? std::vector<std::uint8_t>{'f', 'L', 'a', 'C'}
                                                 : std::vector<std::uint8_t>{'O', 'g', 'g', 'S'};
    file.insert(file.end(), data + 1, data + size);
    orbalon::MemoryBytes bytes(file);
    orbalon::ReadTrackFieldsFromBytes(bytes, orbalon::CollectionRules::Desktop);
    orbalon::ReadDesktopStreamInfo(bytes);
    orbalon::ReadEmbeddedPictureFromBytes(bytes);
    orbalon::ReadEmbeddedLyricsFromBytes(bytes);
    return 0;
}
