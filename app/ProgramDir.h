#pragma once

#include <string>

namespace orbalon {

// The folder of the running executable, with a trailing "/".
std::string GetProgramDir();

// Tests point the program at a folder of their own; an empty text restores the real one.
void SetProgramDirForTests(std::string dir);

} // namespace orbalon
