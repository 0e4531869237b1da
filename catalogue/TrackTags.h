#pragma once

// The tag of an album's track as the album view reads it: the ID3v2 tag first, the ID3v1 tag
// only when the file starts with no ID3v2 tag.

#include "catalogue/TrackList.h"

#include <optional>
#include <string>

namespace orbalon {

// Nothing when the file has neither tag, or cannot be opened: such a track is listed untagged.
// The file is opened once for both tags and read only where they lie. Safe to call from several
// threads at once.
std::optional<TrackTag> ReadTrackTag(const std::string& path);

} // namespace orbalon
