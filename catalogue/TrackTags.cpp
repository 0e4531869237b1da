#include "catalogue/TrackTags.h"

#include "metadata/ID3v1.h"
#include "platform/FileSystem.h"

namespace orbalon {

std::optional<TrackTag> AlbumTagReader::operator()(const std::string& path) {
    id3_.LoadFromFile(path);
    if (id3_.TagFound)
        return TrackTag{id3_.TrackNo, id3_.TitleText};
    try {
        mp3Tag1_.LoadFromFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!mp3Tag1_.TagPresent())
        return std::nullopt;
    return TrackTag{mp3Tag1_.Track(), mp3Tag1_.Title()};
}

} // namespace orbalon
