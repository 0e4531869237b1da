#pragma once

// Playlist files (.m3u) and the expansion of the names the player is handed: a name that ends in
// ".m3u" stands for its entries, any other name for itself.

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

class CaselessResolver;

// The entries of an .m3u text (already decoded to UTF-8): one per line, "#" lines and blank lines
// skipped, "\" read as "/", a relative entry counted from folder. Entries are not checked for
// existence; an entry that cannot be played is passed over when its turn comes.
std::vector<std::string> ParseM3u(std::string_view text, std::string_view folder);

// The entries of the .m3u file at path; none when it cannot be read.
std::vector<std::string> ReadM3u(std::string_view path);

// True when the name ends in ".m3u", compared without regard to case.
bool IsM3uName(std::string_view path);

// path made absolute against folder (unless it already is), with "." and empty components kept
// as they are: the file system resolves them.
std::string AbsolutePath(std::string_view path, std::string_view folder);

// What the player queues for a name handed to it: the entries of an .m3u, else the name itself;
// each resolved without regard to case where it exists, through resolver.
std::vector<std::string> ExpandPlaylistName(std::string_view path, CaselessResolver& resolver);

} // namespace orbalon
