/*
 * Captures a folder tree as a map from relative path to entry state, so that snapshots from before
 * and after a run compare with ==, and strips write permission from a tree.
 */
#include "TreeSnapshot.h"

#include "support/TempDir.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

namespace fs = std::filesystem;

namespace {

EntryState StateOf(const fs::path& path) {
    struct stat st;
    // lstat describes a link itself, so a dangling one does not fail here.
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine " + path.string());
    EntryState state{st.st_mode,
                     st.st_ino,
                     st.st_size,
                     st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
                     {}};
    // Opening a FIFO would block until a writer came, so its contents stay empty.
    if (S_ISREG(st.st_mode))
        state.contents = testing_support::ReadWholeFile(path.string());
    else if (S_ISLNK(st.st_mode))
        state.contents = fs::read_symlink(path).string();
    return state;
}

} // namespace

TreeSnapshot TakeSnapshot(const std::string& root) {
    TreeSnapshot snapshot;
    snapshot[""] = StateOf(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        snapshot[fs::relative(entry.path(), root).string()] = StateOf(entry.path());
    return snapshot;
}

void MakeTreeReadOnly(const std::string& root) {
    constexpr auto kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // The iterator does not yield the root itself.
    fs::permissions(root, kWrite, fs::perm_options::remove);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Permissions set through a link would alter its target, perhaps outside the tree, or
        // throw if it dangles.
        if (!entry.is_symlink())
            fs::permissions(entry.path(), kWrite, fs::perm_options::remove);
    }
}

} // namespace hostile
