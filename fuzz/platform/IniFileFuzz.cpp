// Any bytes as a settings file: parsing and reading never fail.
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const orbalon::IniFile ini =
        orbalon::IniFile::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)ini.ReadString("Directories", "MAIN", "mp3");
    (void)ini.ReadBool("Options", "SHOWMP3INFO", true);
    (void)ini.ReadInteger("options", "title", 0);
    return 0;
}
