#pragma once

// Everything about a folder tree that a write could change: which entries exist, their kind,
// mode, size, modification time, inode and, for files and links, their contents.

#include <cstdint>
#include <map>
#include <string>

namespace hostile {

struct EntryState {
    unsigned mode = 0; // kind and permission bits
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::string contents; // a file's bytes, a link's target; empty for the rest
    bool operator==(const EntryState&) const = default;
};

// Keyed by the path below the root ("" for the root itself). Links are not followed.
using TreeSnapshot = std::map<std::string, EntryState>;

TreeSnapshot TakeSnapshot(const std::string& root);

// Takes the write permission from everything in the tree (chmod -R a-w). TempDir gives it back
// before it removes the tree.
void MakeTreeReadOnly(const std::string& root);

} // namespace hostile
