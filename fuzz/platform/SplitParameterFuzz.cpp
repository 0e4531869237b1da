// Any bytes as a parameter string, and as a file name that must survive quoting and splitting.
#include "platform/Shell.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)orbalon::SplitParameterString(bytes);
    const auto back = orbalon::SplitParameterString(orbalon::QuoteForParameterString(bytes));
    if (back.size() != 1 || back[0] != bytes)
        std::abort();
    return 0;
}
