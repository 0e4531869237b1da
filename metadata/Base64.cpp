/*
 * Turns base64 text into bytes in a single pass. A table built at compile time gives each
 * character its six-bit value, the values gather in an accumulator, and a byte is taken off
 * whenever eight bits are waiting.
 */
#include "metadata/Base64.h"

#include <array>

namespace orbalon {

namespace {

constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> DigitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(kNotInAlphabet);
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

} // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // Characters beyond the groups of four carry 6, 12 or 18 bits: two give one byte and three
    // give two, but a single one falls short of a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const std::int8_t value = DigitValues[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        // Over four characters the count reaches 6, 12, 10 and 8, leaving 6, 4, 2 and 0; bits left
        // over at the end are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    return bytes;
}

} // namespace orbalon
