#pragma once

// Reading whole numbers written as text, by the rules the collection's files were made for:
// leading blanks, an optional sign, decimal digits, or hexadecimal digits after "$", "x", "X",
// "0x" or "0X".

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbalon {

// The value of the whole text as a 32-bit number; nothing when any character is left over, when
// there are no digits, or when the value does not fit.
std::optional<std::int32_t> WholeNumberValue(std::string_view text);

// The value of the digits at the front of the text (after blanks, a sign and a hex mark), or 0
// when there are none. A minus sign counts only when the digits run to the end of the text.
// Digits that would overflow 32 bits end the number.
std::int32_t LeadingNumber(std::string_view text);

// The value of one hexadecimal digit, in either letter case; nothing for any other character.
std::optional<int> HexDigitValue(char c);

} // namespace orbalon
