// Any bytes as a registry file: what parses must format back to a text that parses the same, or
// a rewrite would change keys that the write did not touch; and that text is always UTF-8.
#include "platform/Registry.h"
#include "util/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const auto contents =
        orbalon::ParseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!contents)
        return 0;
    const std::string text = orbalon::FormatRegistryText(*contents);
    if (!orbalon::IsValidUtf8(text) || orbalon::ParseRegistryText(text) != contents)
        std::abort();
    return 0;
}
