// The arguments callers on the session bus send the player: volumes, jumps, positions within an
// entry and URIs to open, each as any client may choose it. What they become must be a request
// the player can carry out as it stands: a volume that is a number from 0 to 1, a position
// within the current entry only, one absolute path without a zero byte to open.
#include "player/BusArguments.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

// Takes the next sizeof(T) bytes as a T (zero when too few are left).
template <typename T> T Take(std::string_view& bytes) {
    T value{};
    if (bytes.size() >= sizeof value) {
        std::memcpy(&value, bytes.data(), sizeof value);
        bytes.remove_prefix(sizeof value);
    }
    return value;
}

void Check(bool holds) {
    if (!holds)
        std::abort();
}

void Volume(std::string_view bytes) {
    const double asked = Take<double>(bytes);
    const auto request = orbalon::VolumeRequest(asked);
    Check(request.has_value() != std::isnan(asked));
    if (request)
        Check(request->volume >= 0.0 && request->volume <= 1.0);
}

void Position(std::string_view bytes) {
    orbalon::PlayerStatus status;
    const auto count = Take<std::uint16_t>(bytes);
    status.entryCount = count;
    if (count > 0)
        status.current = Take<std::uint16_t>(bytes) % count;
    const auto position = Take<std::int64_t>(bytes);
    const auto length = Take<std::int64_t>(bytes);
    // The caller's own track id, or the bytes as one.
    const std::string trackId =
        Take<std::uint8_t>(bytes) % 2 ? orbalon::TrackIdOf(status) : std::string(bytes);
    const auto request = orbalon::PositionRequest(trackId, position, status, length);
    if (!request)
        return;
    Check(status.current && request->entry == *status.current);
    Check(request->microseconds >= 0 && (length <= 0 || request->microseconds <= length));
}

void Open(std::string_view bytes) {
    const auto request = orbalon::OpenRequest(bytes);
    if (!request)
        return;
    Check(request->names.size() == 1 && request->names.front().starts_with('/') &&
          request->names.front().find('\0') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxInput)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Volume(bytes);
        break;
    case 1:
        Position(bytes);
        break;
    case 2:
        Open(bytes);
        break;
    default:
        Check(orbalon::JumpRequest(Take<std::int64_t>(bytes)).action ==
              orbalon::PlayerAction::JumpBy);
        break;
    }
    return 0;
}
