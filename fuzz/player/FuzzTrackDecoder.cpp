// Sound files handed to the player: any file of a collection, a playlist or a caller on the bus.
// The input is the file's bytes, decoded through to the end, and again after a jump, as the
// player reads them.
#include "player/TrackDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr std::size_t kMaxInput = 1 << 16;

void ReadThrough(orbalon::TrackDecoder& decoder) {
    std::vector<char> chunk(4608 * 2 * 2);
    while (decoder.read(chunk) > 0) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const int fd = memfd_create("track", 0);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    const auto opening = orbalon::OpenTrackDecoder("/proc/self/fd/" + std::to_string(fd));
    close(fd);
    if (!opening.decoder)
        return 0;
    opening.decoder->lengthMicroseconds();
    ReadThrough(*opening.decoder);
    opening.decoder->seek(size % 5000);
    ReadThrough(*opening.decoder);
    return 0;
}
