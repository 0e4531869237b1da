// An Ogg Vorbis or Opus file's pages: the fields, the stream, the pictures and the lyrics.

#include "metadata/ByteSource.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    // Every input is read as Ogg, so that the page walk is reached by more than the capture.
    std::vector<std::uint8_t> file{'O', 'g', 'g', 'S'};
    file.insert(file.end(), data, data + size);
    orbalon::MemoryBytes bytes(file);
    orbalon::ReadTrackFieldsFromBytes(bytes, orbalon::CollectionRules::Desktop);
    orbalon::ReadDesktopStreamInfo(bytes);
    orbalon::ReadEmbeddedPictureFromBytes(bytes);
    orbalon::ReadEmbeddedLyricsFromBytes(bytes);
    return 0;
}
