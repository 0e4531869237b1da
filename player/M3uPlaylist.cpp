/*
 * Turns a name handed to the player into paths to queue: a playlist is read, decoded and split
 * into lines that are joined to its folder, and the results, like a plain name, then go through
 * the resolver.
 */
#include "player/M3uPlaylist.h"

#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>

namespace orbalon {

namespace {

// Playlists are small; anything bigger is not a playlist a person wrote.
constexpr std::size_t kMaxM3uBytes = 4 * 1024 * 1024;

// A path the resolver finds no match for comes back unchanged, so it keeps its place in the queue.
std::string ResolvedOrAsGiven(std::string path, CaselessResolver& resolver) {
    auto resolved = resolver.Resolve(path);
    return resolved ? std::move(*resolved) : std::move(path);
}

} // namespace

std::string AbsolutePath(std::string_view path, std::string_view folder) {
    if (path.starts_with('/') || folder.empty())
        return std::string(path);
    std::string joined(folder);
    // "/" with "a.mp3" gives "/a.mp3", and "/music" with "a.mp3" gives "/music/a.mp3".
    if (joined.back() != '/')
        joined += '/';
    joined += path;
    return joined;
}

std::vector<std::string> ParseM3u(std::string_view text, std::string_view folder) {
    std::vector<std::string> entries;
    for (const std::string& rawLine : SplitLines(text)) {
        std::string line = Trim(rawLine);
        if (line.empty() || line.front() == '#')
            continue;
        // Must come before the join: "\music\a.mp3" has to start with "/" to count as absolute.
        std::replace(line.begin(), line.end(), '\\', '/');
        entries.push_back(AbsolutePath(line, folder));
    }
    return entries;
}

std::vector<std::string> ReadM3u(std::string_view path) {
    const auto bytes = ReadFileBytes(path, kMaxM3uBytes);
    if (!bytes)
        return {};
    return ParseM3u(DecodeText(*bytes), FolderOf(path));
}

bool IsM3uName(std::string_view path) {
    constexpr std::string_view kExtension = ".M3U";
    // The length is checked first, as the subtraction would wrap for a shorter name and substr
    // would throw.
    return path.size() >= kExtension.size() &&
           UpperCaseRus(path.substr(path.size() - kExtension.size())) == kExtension;
}

std::vector<std::string> ExpandPlaylistName(std::string_view path, CaselessResolver& resolver) {
    if (!IsM3uName(path))
        return {ResolvedOrAsGiven(std::string(path), resolver)};
    std::vector<std::string> entries = ReadM3u(path);
    for (auto& entry : entries)
        entry = ResolvedOrAsGiven(std::move(entry), resolver);
    return entries;
}

} // namespace orbalon
