#pragma once

// A second local user for tests of what another user can plant: files and folders made by
// "nobody" through setpriv. Only the superuser can act as another user; elsewhere the tests that
// need one are skipped with the reason.

#include <optional>
#include <string>

namespace testing_support {

// Nothing when another user is at hand; otherwise why not.
std::optional<std::string> WhyNoOtherUser();

// Runs the sh script as the other user; true when it exited with status 0.
bool RunAsOtherUser(const std::string& script);

// Makes the other user the owner of the file.
bool GiveToOtherUser(const std::string& path);

// Runs the test that is running now once more, alone, in a test program of its own started as the
// other user, and tells whether it passed there; its output joins this one's. For the tests of
// what permissions deny, which the superuser passes by: as the superuser such a test hands itself
// over to the other user, who is bound by them. Its temporary folders then lie in one that user
// owns.
bool RunThisTestAsOtherUser();

// A world-writable folder with the sticky bit, as /tmp is, below parent (which is opened for
// everyone to pass through); its path.
std::string MakeSharedFolder(const std::string& parent, const std::string& name);

} // namespace testing_support
