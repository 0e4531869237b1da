#include "player/PlayerFolder.h"

#include "platform/Shell.h"
#include "platform/WinAmpProtocol.h"

namespace orbalon {

// A record is kept while the program would start the player it names. One whose folder has gone
// or holds another user's file is replaced, so that nobody takes it over by making that folder.
bool RecordPlayerFolder(Registry& registry, const std::string& folder) {
    const auto recorded = registry.ReadString(kWinAmpRegistryKey, "");
    if (recorded &&
        (*recorded == folder || IsTrustedProgram(*recorded + "/" + std::string(kPlayerFileName))))
        return true;
    return registry.SetValues(kWinAmpRegistryKey, {RegistryValue{"", folder}});
}

} // namespace orbalon
