#include "player/PlayerFolder.h"

#include <limits.h>
#include <unistd.h>

namespace orbalon {

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path)
        return {};
    const std::string_view exe(path, static_cast<std::size_t>(length));
    const auto slash = exe.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(exe.substr(0, slash == 0 ? 1 : slash));
}

bool RecordPlayerFolder(Registry& registry, const std::string& folder) {
    if (registry.KeyExists(kWinAmpRegistryKey))
        return true;
    return registry.SetValues(kWinAmpRegistryKey, {RegistryValue{"", folder}});
}

} // namespace orbalon
