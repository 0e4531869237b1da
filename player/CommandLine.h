#pragma once

// The player's command line in the forms the program uses: nothing (just start), FILE (play it in
// place of the playlist) and "/Add FILE" (append it), plus our own "--output NAME". A second
// process hands its command line over to the running one unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

struct PlayerCommandLine {
    // The sound output asked for (null, pulse or alsa); empty for the first that opens.
    std::string output;
    // True for "/Add FILE...": append instead of replacing the playlist.
    bool add = false;
    // The names handed over, as given.
    std::vector<std::string> files;
    // Set when the command line cannot be understood; the text says why.
    std::string error;
    // "--help" or "--version": answered at once, nothing is played or handed over.
    bool help = false;
    bool version = false;
};

// Splits the arguments after the program name. "--output NAME" and "--output=NAME" may come
// anywhere and override defaultOutput, so may "--help" and "--version"; "/Add" (any case) as the
// first of the remaining arguments selects append.
PlayerCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   std::string_view defaultOutput = {});

} // namespace orbalon
