#pragma once

// What the window must show after one event of the session: each part that is present replaces
// what its controls show, and the window applies the parts in the order they are declared here,
// which is the order the browsing chain runs in (artist, album, cover, track, panel, position).
// A part that is absent leaves its controls as they are.

#include "catalogue/CoverPicture.h"
#include "playback/PositionText.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orbalon {

// The artist chooser filled at start-up. Empty: the collection has no artist, and the chooser
// shows noArtistsEntry with sampleText in its field and nothing selected.
struct ArtistsPart {
    std::vector<std::string> entries;
    std::string noArtistsEntry;
    std::string sampleText;
};

// An artist chosen: its albums in the album chooser, the first one selected (or none, with the
// field emptied), and whether the media-folder buttons show.
struct AlbumsPart {
    std::vector<std::string> entries;
    bool mediaButtons = false;
};

// An album shown: the year line and the track list's lines, its first entry selected. No lines:
// the list is emptied and nothing is selected. Its cover is a part of its own, which follows
// once decoded: until then the picture shows nothing of the album shown before.
struct AlbumPart {
    std::string yearCaption;
    std::vector<std::string> lines;
};

// The shown album's cover: the picture, or nothing: no picture and no frame.
struct CoverPart {
    std::optional<CoverPicture> picture;
};

// A track's lyrics: shown with these lines, or the lyrics box hidden.
struct LyricsPart {
    bool visible = false;
    std::vector<std::string> lines;
};

// The information panel. panelOff: the panel hides and the lyrics box takes its room. Otherwise
// the title, the number and the file data (empty when the file has none); keepFileData leaves the
// three file labels as they are (the file could not be read).
struct InfoPart {
    bool panelOff = false;
    std::string title;
    std::string number;
    bool keepFileData = false;
    std::string mpegVersion;
    std::string frequency;
    std::string bitRate;
};

// What the waiting track queue's timer does: nothing, run (start it unless it runs), or stop.
enum class QueueTimer { Unchanged, Run, Stop };

// What became of a command to the player: it went, the queue holds the rest back for the next
// player, the player is known to hang (or left it unanswered), or no player window was found.
enum class PlayerOutcome { Delivered, Held, Hung, Gone };

struct WindowView {
    std::optional<std::string> caption; // the window's caption
    std::optional<ArtistsPart> artists;
    std::optional<AlbumsPart> albums;
    std::optional<AlbumPart> album;
    std::optional<CoverPart> cover;
    std::optional<LyricsPart> lyrics;
    std::optional<InfoPart> info;
    // The track list's selection moved by a command, without the track-selection handling.
    std::optional<int> selectQuietly;
    std::optional<PositionDisplay> position;
    QueueTimer queue = QueueTimer::Unchanged;
    // Previous or next from here waits this long before it plays: the window calls FromHereDue.
    std::optional<std::chrono::milliseconds> continueAfter;
    // What became of the last command to the player.
    std::optional<PlayerOutcome> player;
    // What went wrong on the way, each told the user in the message box, last.
    std::vector<std::string> errors;
};

} // namespace orbalon
