#include "player/PlayerFolder.h"

namespace orbalon {

bool RecordPlayerFolder(Registry& registry, const std::string& folder) {
    if (registry.KeyExists(kWinAmpRegistryKey))
        return true;
    return registry.SetValues(kWinAmpRegistryKey, {RegistryValue{"", folder}});
}

} // namespace orbalon
