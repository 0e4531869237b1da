#pragma once

// The tag of an album's track as the album view reads it, by the one precedence the player
// shares (metadata/TrackFields.h): under the classic rules the ID3v2 tag first, the ID3v1 tag
// only when the file starts with no ID3v2 tag; under the desktop rules also ID3v2.2 and 2.4 tags
// and the Vorbis comments of FLAC, Ogg Vorbis and Opus files, with the tag's year.

#include "catalogue/TrackList.h"
#include "util/CollectionRules.h"

#include <optional>
#include <string>

namespace orbalon {

// Nothing when the file has neither tag, or cannot be opened: such a track is listed untagged.
// The file is opened once for both tags and read only where they lie. Safe to call from several
// threads at once. ReadTrackTag reads by the classic rules.
std::optional<TrackTag> ReadTrackTag(const std::string& path);
// check: OpenCheck::Listed for a file the listing has just typed as a plain file.
std::optional<TrackTag> ReadTrackTagUnder(std::string path, CollectionRules rules,
                                          OpenCheck check = OpenCheck::PlainFile);

// The album view's reader for the rules: it spares the look at a file the listing typed.
TrackTagReader TrackTagReaderFor(CollectionRules rules);

} // namespace orbalon
