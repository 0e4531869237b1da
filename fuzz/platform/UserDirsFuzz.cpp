// Any bytes as a user-dirs.dirs file: reading the music folder never fails, and what it gives is
// an absolute path.
#include "platform/ProgramDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto music = orbalon::MusicFolderFromUserDirs(text, "/home/user"))
        if (music->empty() || music->front() != '/')
            std::abort();
    return 0;
}
