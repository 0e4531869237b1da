#pragma once

// The way back from our UTF-8 texts to the Windows-1251 bytes the collection's files were written
// in on their original platform.

#include <string>
#include <string_view>

namespace orbalon::demo {

// Every character of the UTF-8 text as its Windows-1251 byte; characters the code page lacks
// become "?".
std::string Utf8ToCp1251(std::string_view utf8);

} // namespace orbalon::demo
