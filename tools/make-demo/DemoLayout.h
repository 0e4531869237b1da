#pragma once

// Lays the demo collection beside a program: "mp3/", "config.ini" and "texts.dat".

#include <filesystem>

namespace orbalon::demo {

// Writes the demo into the folder (made when missing), replacing an earlier demo there: the
// whole "mp3" folder is built anew beside the old one and then put in its place. The same demo
// comes out byte for byte every time. Throws std::runtime_error or
// std::filesystem::filesystem_error when a file cannot be written.
void LayDemo(const std::filesystem::path& programDir);

} // namespace orbalon::demo
