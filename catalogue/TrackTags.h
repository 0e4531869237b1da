#pragma once

// The tags of an album's tracks as the album view reads them: the ID3v2 tag first, the ID3v1
// tag only when the file starts with no ID3v2 tag.

#include "catalogue/TrackList.h"
#include "metadata/ID3v2.h"

#include <optional>
#include <string>

namespace orbalon {

class Tmp3Tag;

// One per album load; pass it to BuildTrackList with std::ref.
class AlbumTagReader {
public:
    // The ID3v1 reader is the window's own, which keeps the values of the last file it read.
    explicit AlbumTagReader(Tmp3Tag& mp3Tag1) : mp3Tag1_(mp3Tag1) {}

    // Nothing when the file has neither tag, or cannot be opened: such a track is listed
    // untagged.
    std::optional<TrackTag> operator()(const std::string& path);

private:
    TID3v2 id3_;
    Tmp3Tag& mp3Tag1_;
};

} // namespace orbalon
