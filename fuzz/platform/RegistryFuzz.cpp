// Any bytes as a registry file: what parses must format back to a text that parses the same, or
// a rewrite would change keys that the write did not touch.
#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const auto contents =
        orbalon::ParseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (contents && orbalon::ParseRegistryText(orbalon::FormatRegistryText(*contents)) != contents)
        std::abort();
    return 0;
}
