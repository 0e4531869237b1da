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

struct ExpectedTracks {
    Texts numbers; // in the order the track list shows them
    Texts titles;
};

struct ExpectedAlbum {
    std::string albumsFolder; // empty when the albums sit in the artist's folder
    std::string shown;        // the album chooser's entry
    std::string year;         // empty for none
    std::string cover;        // the picture file's name, "embedded", or empty for none
    Texts numbers;            // in the order the track list shows them
    Texts titles;
    std::string coverColour; // the colour the cover is painted in, "#rrggbb"; empty for none
    // What the classic rules show of the album; nothing when they show no such album.
    std::optional<ExpectedTracks> classic;
};

// Makes the folder dir / "music"; the albums it made, by artist, each artist's in the album
// chooser's order; nothing when it could not run.
std::optional<std::map<std::string, std::vector<ExpectedAlbum>>>
MakeDesktopMusic(const TempDir& dir);

// The tools MakeDesktopMusic found missing, once it has run: their artists are left out.
Texts MissingDesktopTools(const TempDir& dir);

} // namespace testing_support
