#include "playback/Playlists.h"

#include "platform/FileSystem.h"

namespace orbalon {

std::vector<std::string> PlaylistCandidates(std::string_view albumDir, std::string_view albumName) {
    const std::string dir(albumDir);
    return {dir + "playlist.m3u", dir + "list.m3u", dir + std::string(albumName) + ".m3u"};
}

std::optional<std::string> FindAlbumPlaylist(std::string_view albumDir,
                                             std::string_view albumName) {
    // The album's shown name is decoded text: the player is handed the name on disk.
    for (const std::string& path : PlaylistCandidates(albumDir, albumName)) {
        if (FileExists(path))
            return ResolvePath(path);
    }
    return std::nullopt;
}

} // namespace orbalon
