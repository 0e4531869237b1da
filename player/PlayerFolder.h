#pragma once

// Recording where the player is installed (platform/ProgramDir's ExecutableFolder) where the
// program looks for it, as an installer would: the default value of "Software\Winamp" in the
// user's registry.

#include "platform/Registry.h"

#include <string>

namespace orbalon {

// Sets the key's default value to folder unless it already names a folder whose player the
// program would start (see IsTrustedProgram). False when the registry could not be written.
bool RecordPlayerFolder(Registry& registry, const std::string& folder);

} // namespace orbalon
