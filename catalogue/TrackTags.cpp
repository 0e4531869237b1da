#include "catalogue/TrackTags.h"

#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "platform/FileSystem.h"

namespace orbalon {

namespace {

std::optional<TrackTag> ReadId3v1(const ReadOnlyFile& file) {
    Tmp3Tag id3v1;
    try {
        id3v1.LoadFromStream(file, 0, static_cast<std::int64_t>(file.size()));
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!id3v1.TagPresent())
        return std::nullopt;
    return TrackTag{id3v1.Track(), id3v1.Title()};
}

} // namespace

std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    try {
        const ReadOnlyFile file(path);
        TID3v2 id3v2;
        id3v2.LoadFromOpenFile(file);
        if (id3v2.TagFound)
            return TrackTag{id3v2.TrackNo, id3v2.TitleText};
        return ReadId3v1(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace orbalon
