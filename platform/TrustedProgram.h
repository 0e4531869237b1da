#pragma once

// A program that may run with this user's rights, opened so that the file that was checked is the
// file that runs. Another user who can write to any folder on the way to a program (or swap one
// of them for their own) decides what runs, so every folder from the root down is checked, and
// the path is walked one name at a time through descriptors of the folders already checked: a
// folder renamed or exchanged half-way cannot slip another file in. Starting the program through
// the descriptor returned then closes the last gap, between the check and the start.

#include "platform/Descriptors.h"

#include <optional>
#include <string_view>

namespace orbalon {

// The program at path, opened for starting (O_PATH, close-on-exec): a regular file this user may
// execute, owned by the user or by root and writable by neither the group nor others, reached
// from the root through folders each owned by the user or by root and writable by neither the
// group nor others, sticky or not. Links are followed (each one's target walked by the same
// rule, at most 40 of them). A relative path is taken from the working folder. Nothing for any
// other path, and for one holding a NUL.
std::optional<UniqueFd> OpenTrustedProgram(std::string_view path);

} // namespace orbalon
