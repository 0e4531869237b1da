#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// UTF-8 text of ASCII and Russian letters as Windows-1251 bytes, the way names and files come
// from Windows disks. Any other character is a test's mistake and throws.
std::string Cp1251(std::string_view utf8);

} // namespace testing_support
