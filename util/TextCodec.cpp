#include "util/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orbalon {

std::size_t DecodeUtf8Char(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1251, bytes 0x80-0xBF; 0xC0-0xFF are U+0410-U+044F in order. 0x98 is unassigned.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88-8F
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98-9F
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0-A7
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8-AF
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0-B7
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8-BF
};

// The length of valid UTF-8 at the front of s, and whether a character of several bytes is
// among it.
std::size_t ValidUtf8Prefix(std::string_view s, bool& anyMultiByte) {
    anyMultiByte = false;
    char32_t cp;
    std::size_t i = 0;
    while (i < s.size()) {
        // Most of a title is ASCII: its bytes pass without a decoding each.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = DecodeUtf8Char(s, i, cp);
        if (len == 0)
            break;
        anyMultiByte = anyMultiByte || len > 1;
        i += len;
    }
    return i;
}

// The bytes from at on are the first bytes of one UTF-8 character, cut short.
bool IsCutCharacter(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t len = lead >= 0xC2 && lead <= 0xDF   ? 2
                            : lead >= 0xE0 && lead <= 0xEF ? 3
                            : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                           : 0;
    if (len == 0 || s.size() - at >= len)
        return false;
    for (std::size_t k = at + 1; k < s.size(); ++k) {
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

// Writes cp's UTF-8 bytes at at and moves at past them: four bytes at most.
constexpr void WriteUtf8(char*& at, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        *at++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *at++ = static_cast<char>(0xC0 | (cp >> 6));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (cp >> 12));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (cp >> 18));
        *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    char* end = bytes;
    WriteUtf8(end, cp);
    out.append(bytes, end);
}

bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = DecodeUtf8Char(s, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

namespace {

// The UTF-8 of each Windows-1251 byte, made once, so that a conversion looks each byte up.
struct Utf8Bytes {
    std::array<char, 3> bytes{};
    std::uint8_t size = 0;
};

constexpr std::array<Utf8Bytes, 256> MakeCp1251Utf8() {
    std::array<Utf8Bytes, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char32_t cp = b < 0x80    ? static_cast<char32_t>(b)
                            : b >= 0xC0 ? 0x0410 + static_cast<char32_t>(b - 0xC0)
                                        : kCp1251High[b - 0x80];
        char* at = table[b].bytes.data();
        WriteUtf8(at, cp);
        table[b].size = static_cast<std::uint8_t>(at - table[b].bytes.data());
    }
    return table;
}

constexpr auto kCp1251Utf8 = MakeCp1251Utf8();

} // namespace

// Every title of a Windows-made tag passes here: converted a piece at a time into room on the
// stack, each byte's UTF-8 looked up, so that a title of one piece is one append, into the
// string's own room when short and else one allocation of its exact size.
std::string Cp1251ToUtf8(std::string_view bytes) {
    constexpr std::size_t kPieceBytes = 64;
    // No byte takes more than three, so the three copied for each stay inside.
    std::array<char, kPieceBytes * 3> room;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes) {
        char* end = room.data();
        for (const char c : bytes.substr(at, kPieceBytes)) {
            const Utf8Bytes& utf8 = kCp1251Utf8[static_cast<unsigned char>(c)];
            std::copy(utf8.bytes.begin(), utf8.bytes.end(), end);
            end += utf8.size;
        }
        out.append(room.data(), end);
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    // Byte by byte rather than by a library compare: every title is asked.
    if (bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') {
        // Marked as UTF-8: keep what is valid, replace what is not.
        return CodePointsToUtf8(Utf8ToCodePoints(bytes.substr(3)));
    }
    bool anyMultiByte;
    const std::size_t valid = ValidUtf8Prefix(bytes, anyMultiByte);
    if (valid == bytes.size())
        return std::string(bytes);
    if (anyMultiByte && IsCutCharacter(bytes, valid))
        return std::string(bytes.substr(0, valid));
    return Cp1251ToUtf8(bytes);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::size_t i = 0;
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFF && b1 == 0xFE)
            bigEndian = false, i = 2;
        else if (b0 == 0xFE && b1 == 0xFF)
            bigEndian = true, i = 2;
    }
    auto unit = [&](std::size_t at) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    while (i + 1 < bytes.size()) {
        const char16_t u = unit(i);
        i += 2;
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char16_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : char32_t(u));
    }
    return out;
}

std::u32string Utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = DecodeUtf8Char(s, i, cp);
        if (len == 0) {
            out += kReplacement;
            ++i;
        } else {
            out += cp;
            i += len;
        }
    }
    return out;
}

std::string CodePointsToUtf8(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (const char32_t cp : cps)
        AppendUtf8(out, cp);
    return out;
}

std::size_t CharacterCount(std::string_view s) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const std::size_t len = DecodeUtf8Char(s, i, cp);
        i += len == 0 ? 1 : len;
    }
    return n;
}

} // namespace orbalon
