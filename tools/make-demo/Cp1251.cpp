/*
 * Turns UTF-8 text into Windows-1251 bytes by looking up each code point in a table, which is
 * built on the first call by decoding the upper half of the code page.
 */
#include "tools/make-demo/Cp1251.h"

#include "util/TextCodec.h"

#include <string>
#include <unordered_map>

namespace orbalon::demo {

namespace {

// The reverse of the program's own decoder, so that both directions use one table.
const std::unordered_map<char32_t, char>& CodePageBytes() {
    static const std::unordered_map<char32_t, char> bytes = [] {
        std::unordered_map<char32_t, char> table;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const std::u32string decoded = Utf8ToCodePoints(Cp1251ToUtf8(std::string(1, byte)));
            // Leaves out a byte without a character, 0x98. Otherwise a U+FFFD in the text would
            // come out as that byte instead of "?".
            if (decoded.size() == 1 && decoded[0] != 0xFFFD)
                table.emplace(decoded[0], byte);
        }
        return table;
    }();
    return bytes;
}

} // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    const auto& table = CodePageBytes();
    std::string out;
    for (const char32_t cp : Utf8ToCodePoints(utf8)) {
        // ASCII is the same in both encodings, and the table starts at 0x80, so these characters
        // must not reach the lookup.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto found = table.find(cp);
        out += found != table.end() ? found->second : '?';
    }
    return out;
}

} // namespace orbalon::demo
