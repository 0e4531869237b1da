// URLs handed to the player over the session bus (OpenUri): any caller on the bus chooses them.
// What comes back must name a path without a zero byte, and name it again after a round trip.
#include "player/TrackMetadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
constexpr std::size_t kMaxInput = 1 << 12;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput)
        return 0;
    const auto path =
        orbalon::PathOfFileUrl(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!path)
        return 0;
    if (path->find('\0') != std::string::npos ||
        orbalon::PathOfFileUrl(orbalon::FileUrl(*path)) != path)
        std::abort();
    return 0;
}
