#include "support/Cp1251.h"

#include <stdexcept>

namespace testing_support {

namespace {

// The code page's letters: А-я are 0xC0-0xFF in order, Ё and ё stand apart.
char Cp1251Letter(char32_t c) {
    if (c >= U'А' && c <= U'я')
        return static_cast<char>(0xC0 + (c - U'А'));
    if (c == U'Ё')
        return '\xA8';
    if (c == U'ё')
        return '\xB8';
    throw std::invalid_argument("no Windows-1251 letter for this character");
}

} // namespace

std::string Cp1251(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        // Every Russian letter takes two bytes in UTF-8.
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size())
            throw std::invalid_argument("not a two-byte UTF-8 character");
        const auto next = static_cast<unsigned char>(utf8[++i]);
        out += Cp1251Letter(static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F)));
    }
    return out;
}

} // namespace testing_support
