#pragma once

// One run of the program as the user browses and plays: the settings as read, the artists, the
// album index of the chosen artist, the album being shown with its lyrics folder, the texts.dat
// collection, the add mode and the track queue, and the player control. The window forwards each
// user event as one call, with what its controls show at that moment (the chooser texts, the
// track list's selection and check marks), and shows the view record the call returns. The
// browsing chain lives here: an artist chosen shows its first album, an album shown selects its
// first track, a track selected shows its lyrics and then the information panel, and the
// position display follows the artist at once.

#include "catalogue/AlbumIndex.h"
#include "catalogue/AlbumReading.h"
#include "catalogue/LyricsLookup.h"
#include "catalogue/TrackList.h"
#include "platform/ProgramDir.h"
#include "playback/PlayModes.h"
#include "playback/QueueDelivery.h"
#include "playback/WinAmp.h"
#include "session/Settings.h"
#include "session/WindowView.h"
#include "session/WorkerPool.h"
#include "skin/MediaFolders.h"
#include "skin/StripGeometry.h"
#include "skin/StripState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

class Clock;
class ProgramStarter;

// What the session reaches outside itself through: the clock of the waits, and the shell that
// starts the player and the file manager. Both must outlive the session. The session reads its
// files on readsInFlight threads at most (0: on its own thread, as each event comes).
struct SessionServices {
    const Clock& clock;
    ProgramStarter& shell;
    std::size_t readsInFlight = kMaxReadsInFlight;
};

// A chooser as the user left it: the entry selected (-1 for none) and the text in its field,
// which may have been edited into something else.
struct ChooserPick {
    int index = -1;
    std::string text;
};

// The size the album cover is shown at.
struct CoverSize {
    int width = 1;
    int height = 1;
};

// The track list and the album chooser as a command finds them: the selected entry (-1 for
// none), a check mark per entry, and the album chooser's text (an album's own playlist may be
// named after it).
struct CommandInput {
    int selected = -1;
    std::vector<bool> checked;
    std::string albumText;
};

// The collection as it was opened: its root, its artists' folders and, for an album opened on
// its own, that album's index.
struct OpenedCollection {
    std::string root;
    std::vector<std::string> artists;
    std::optional<AlbumIndex> album;
};

// The files behind each view are read off the session's thread, and the player is driven from a
// thread of its own that owns the player control and what the track queue holds back: an event
// gives at once what needs neither, and the rest arrives through ArrivedReads once a worker has
// called wake, the reads in the chain's order and the player's answers in the order the commands
// were given. A read for an artist, album or track that is no longer the chosen one is dropped
// when it arrives. Neither a file nor a player that never answers holds the session's thread.
class Session {
public:
    Session(const SessionServices& services, ProgramFolders folders, std::string installedPlayer,
            std::function<void()> wake);
    // Closes the player when the settings say so; waits a moment at most for the player's thread.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up: texts.dat, config.ini, the option file and the player's place, then the artists,
    // and the first artist shown. Tells the user when no player is found.
    WindowView Start(CoverSize cover);
    // What the reads and the player's answers that have arrived since the last call show, with
    // the errors they met.
    WindowView ArrivedReads();
    // No read and no player command is under way or waiting to be taken.
    bool Idle() const { return reads_.Pending() == 0 && player_.Pending() == 0; }

    // The artist chooser's change: the artist's album index and its first album.
    WindowView ChooseArtist(const ChooserPick& pick, CoverSize cover);
    // The album chooser's change: year, tracks, and the first track selected; the cover follows.
    WindowView ChooseAlbum(const ChooserPick& pick, CoverSize cover);
    // A track selected in the list: its lyrics, then the information panel.
    WindowView SelectTrack(int row);

    // A key event's Alt state: the add mode follows the key.
    void AltKey(bool altDown);
    bool AltHeld() const { return Play.LastAltState; }

    // The play commands, one per strip cell; PlaySelected is also the list's double click.
    WindowView RunCommand(StripCommand command, const CommandInput& input);
    // An assistive tool's press on a strip cell: the command as a click runs it with Alt up.
    WindowView PressCell(StripCommand command, const CommandInput& input);
    // One tick of the waiting track queue.
    WindowView QueueTick(const CommandInput& input);
    // The position display's refresh, with the artist chooser's text. While the player has not
    // answered the last one, no other is asked.
    WindowView PositionTick(const std::string& artistText);
    // The wait of previous or next from here is over: the track moved to is played alone.
    WindowView FromHereDue();

    // One of the media-folder buttons: the artist's folder of that kind, or the message, once the
    // folder has been looked at.
    WindowView OpenMedia(MediaFolder kind);

    // The command strip's hover and caption box, at the clock's time: a pointer movement to p
    // (strip coordinates), a tick of the caption timer, and where the caption box goes.
    StripMove PointerOverStrip(Point p, bool altHeld);
    bool StripHintDue(Point inStrip, Point inClient);
    std::optional<StripHintBox> StripHintPlace(std::string_view caption, Size textSize, Rect strip);
    std::uint8_t HoveredButton() const { return Strip.HoverIndex; }

private:
    friend class SessionProbe; // the tests' view of the records

    struct TrackReading;

    // An event's own view with the reads that have arrived by its end.
    WindowView Settled(WindowView view);
    std::optional<std::string> TrackPath(int index) const;
    void ReadArtists();
    void ArtistsArrived(OpenedCollection collection);
    WindowView ArtistChosen(const ChooserPick& pick);
    void AlbumsArrived(std::uint64_t read, std::string artistDir, AlbumIndex albums, bool media);
    void AlbumChosen(std::size_t album);
    WorkerPool::Job AlbumRead(std::uint64_t read, AlbumRequest request, std::string year);
    WorkerPool::Done TracksRead(std::uint64_t read, const AlbumRequest& request,
                                FolderListing album, const std::string& year,
                                const BatchRunner& run);
    WorkerPool::Done CoverShown(std::uint64_t read, AlbumRequest request, AlbumCover cover);
    WorkerPool::Job CoverRead(std::uint64_t read, std::shared_ptr<std::atomic<std::uint64_t>> shown,
                              AlbumRequest request, FolderListing album);
    BatchRunner AlbumReads(std::uint64_t read);
    void AlbumArrived(std::uint64_t read, std::string albumDir, AlbumReading reading,
                      const std::string& year);
    // The cover the album folder gave, with the request it was read for.
    struct FolderCover {
        std::uint64_t read;
        AlbumRequest request;
        AlbumCover cover;
    };
    void CoverArrived(FolderCover cover);
    void CoverBesideTracks();
    void ShowCover(std::uint64_t read, AlbumCover cover);
    void TrackChosen(std::size_t row);
    void TrackArrived(std::uint64_t read, std::size_t row, TrackReading reading);

    // What the player's thread owns.
    struct PlayerSide {
        TWinAmpControl WinAmp;
        // What a player that stopped answering during a run did not get, for the next one.
        std::optional<QueueDelivery> HeldQueue;
    };
    // Runs work on the player's thread with what it owns; then, here, what work leaves.
    void OnPlayer(std::function<WorkerPool::Done(PlayerSide&)> work);
    void Send(void (TWinAmpControl::*command)());
    void AskPosition();
    void OpenInWinAmp(const std::string& fileName);
    void AddToWinAmp(const std::string& fileName);
    void PlaySelected(int selected);
    void FromHereIfFound(std::optional<int> row);
    void MoveFromHere(int row);
    void Previous(const CommandInput& input);
    void Next(const CommandInput& input);
    WindowView WholeAlbum(const CommandInput& input);
    WindowView Checked(const CommandInput& input);
    void PlayAlbumPlaylist(const std::string& path, bool addMode);
    WindowView StartTrackQueue(const CommandInput& input, bool append);
    void QueueRan(PlayerOutcome outcome);
    void StartPlayerForQueue();

    const Clock& clock_;
    ProgramStarter& shell_;
    const ProgramFolders Folders;
    const std::string InstalledPlayer;
    CoverSize cover_;
    // The reads last started for an artist, an album and a track; an arrival of another is old.
    std::uint64_t artistRead_ = 0;
    // Shared with the album's reads on the pool, which start no more once another is chosen.
    std::shared_ptr<std::atomic<std::uint64_t>> albumRead_;
    std::uint64_t trackRead_ = 0;
    // The album read whose tracks were shown last, and a cover that came for it or before them.
    std::uint64_t tracksShown_ = 0;
    std::optional<FolderCover> folderCover_;
    WindowView arrived_; // what the reads taken so far show

    SettingsRecord TIni;                    // as read at start-up
    std::string ArtistDir;                  // the shown artist's folder, no trailing "/"
    std::string AlbumDir;                   // the shown album's folder, with a trailing "/"
    std::string Root;                       // the folder the artists' folders lie in
    std::optional<AlbumIndex> OpenedAlbum;  // the one album of an album folder opened on its own
    std::vector<std::string> ArtistFolders; // parallel to the artist chooser's entries
    std::vector<std::string> ArtistEntries;
    AlbumIndex Albums;
    std::vector<std::string> AlbumEntries; // parallel to Albums.AlbumFolders
    TrackList Tracks;
    // The shown album's lyrics folder, listed once for all its tracks; nothing without tracks.
    std::optional<FolderListing> AlbumLyrics;
    LyricsCollection Memo1Texts;

    // Shared with the jobs on the player's thread, which keep it while one still runs.
    std::shared_ptr<PlayerSide> Player;
    StripState Strip;
    PlayMode Play;
    QueueSettings Queue;
    bool positionAsked_ = false;
    std::string positionArtist_; // the artist chooser's text at the last refresh
    // The track previous or next from here moved to, and the album it is in, while the wait runs.
    struct FromHere {
        int row;
        std::uint64_t album;
    };
    std::optional<FromHere> fromHere_;
    // A player was started for the waiting queue since the last one was found hung (a player
    // started while a hung one stands only hands its command line to that one).
    bool QueuePlayerStarted = false;

    // Last, so that they go first: nothing arrives at a session half gone.
    WorkerPool reads_;
    WorkerPool player_;
};

} // namespace orbalon
