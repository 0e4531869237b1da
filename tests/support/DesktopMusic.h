#pragma once

// A music folder as today's tools make it (tests/support/make-desktop-music.py), and what each of
// its albums should show under the desktop rules, for the tests that read it.

#include "support/TempDir.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using Texts = std::vector<std::string>;

struct ExpectedAlbum {
    std::string albumsFolder; // empty when the albums sit in the artist's folder
    std::string shown;        // the album chooser's entry
    std::string year;         // empty for none
    std::string cover;        // the picture file's name, "embedded", or empty for none
    Texts numbers;            // in the order the track list shows them
    Texts titles;
};

// Makes the folder dir / "music"; the albums it made, by artist; nothing when it could not run.
std::optional<std::map<std::string, std::vector<ExpectedAlbum>>>
MakeDesktopMusic(const TempDir& dir);

} // namespace testing_support
