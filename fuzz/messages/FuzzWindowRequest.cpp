// Whatever a local client writes to a window reaches this parser first.

#include "platform/WindowProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > orbalon::kRequestHeaderSize + orbalon::kMaxCopyDataBytes + 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto message = orbalon::ParseRequest(bytes)) {
        if (message->msg == orbalon::WM_COPYDATA &&
            message->dwData == orbalon::kCommandLineDataKind)
            orbalon::DecodeCommandLine(message->data);
    }
    return 0;
}
