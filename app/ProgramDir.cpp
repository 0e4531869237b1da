/*
 * Gives the folder set for tests, if any, else the executable's own, read from the /proc link at
 * each call.
 */
#include "app/ProgramDir.h"

#include <filesystem>
#include <system_error>

namespace orbalon {

namespace {

std::string& ProgramDirOverride() {
    static std::string dir;
    return dir;
}

} // namespace

std::string GetProgramDir() {
    if (!ProgramDirOverride().empty())
        return ProgramDirOverride();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

void SetProgramDirForTests(std::string dir) {
    // Empty stays empty: turned into "/", it would count as an override instead of clearing one.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    ProgramDirOverride() = std::move(dir);
}

} // namespace orbalon
