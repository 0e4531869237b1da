#pragma once

// The picture the desktop shows beside a track: the cover file of the album folder the track is
// in, chosen as the window chooses that album's cover under its desktop rules (a picture embedded
// in a track has no file to name, and is not given).

#include <string>
#include <string_view>

namespace orbalon {

// A "file://" URL of the cover file beside the track at trackPath; empty when its folder has none.
// Lists the folder: call it where a read may take long.
std::string CoverUrlOf(std::string_view trackPath);

} // namespace orbalon
