// Playlist files handed to the player: the input is the file's bytes, decoded as the player
// decodes them.
#include "player/M3uPlaylist.h"
#include "util/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
constexpr std::size_t kMaxInput = 1 << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const std::string text =
        orbalon::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : orbalon::ParseM3u(text, "/music/album"))
        orbalon::AbsolutePath(entry, "/music/album");
    return 0;
}
