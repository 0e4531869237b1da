#include "session/Session.h"

#include "catalogue/FolderScan.h"
#include "catalogue/LyricsFiles.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackInfoText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "playback/Playlists.h"
#include "session/PoolBatch.h"
#include "util/TextCodec.h"

#include <exception>
#include <utility>

namespace orbalon {

namespace {

// The pause between moving the selection and handing its track to the player.
constexpr std::chrono::milliseconds kFromHereDelay{200};

// How long closing waits for the player's thread to close the player: a player that answers
// does so at once, and one that hangs must not hold the window.
constexpr std::chrono::milliseconds kCloseWait{500};

constexpr const char* kNoArtists = "Исполнители не обнаружены!";
constexpr const char* kSampleArtist = "Исполнитель";

// A folder name need not be UTF-8 (a collection copied from a Windows disk keeps its
// Windows-1251 names): each entry shows the decoded name and the session keeps the folder's own
// bytes, which the shown text cannot give back. A text edited into something else names the
// folder itself.
std::string ChosenFolder(const ChooserPick& pick, const std::vector<std::string>& entries,
                         const std::vector<std::string>& folders) {
    if (pick.index >= 0 && static_cast<std::size_t>(pick.index) < entries.size() &&
        pick.text == entries[static_cast<std::size_t>(pick.index)])
        return folders[static_cast<std::size_t>(pick.index)];
    return pick.text;
}

// The album whose entry the chooser shows; nothing when its text was edited into something else.
std::optional<std::size_t> ChosenAlbum(const ChooserPick& pick,
                                       const std::vector<std::string>& entries) {
    if (pick.index < 0 || static_cast<std::size_t>(pick.index) >= entries.size() ||
        pick.text != entries[static_cast<std::size_t>(pick.index)])
        return std::nullopt;
    return static_cast<std::size_t>(pick.index);
}

// The later view's parts replace the earlier one's; the queue's timer keeps the last word, and
// the errors add up.
void Merge(WindowView& into, WindowView&& later) {
    auto take = [](auto& to, auto& from) {
        if (from)
            to = std::move(from);
    };
    take(into.caption, later.caption);
    take(into.artists, later.artists);
    take(into.albums, later.albums);
    take(into.album, later.album);
    take(into.cover, later.cover);
    take(into.lyrics, later.lyrics);
    take(into.info, later.info);
    take(into.selectQuietly, later.selectQuietly);
    take(into.position, later.position);
    take(into.continueAfter, later.continueAfter);
    take(into.player, later.player);
    if (later.queue != QueueTimer::Unchanged)
        into.queue = later.queue;
    for (std::string& error : later.errors)
        into.errors.push_back(std::move(error));
}

// The text the user is told, as for an error that escapes an event.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error.";
    }
}

// The classic rules look in the album's lyrics folder only; the desktop ones also beside the
// track, in the album folder.
std::optional<std::vector<std::string>> TrackLyricsFile(const FolderListing& lyricsFolder,
                                                        const TrackLyricsQuery& query) {
    if (query.rules == CollectionRules::Classic)
        return LoadTrackLyrics(lyricsFolder, lyricsFolder, query);
    return LoadTrackLyrics(lyricsFolder, FolderListing(query.albumDir), query);
}

// A folder's last name and the folder it lies in; trailing "/" are no part of either.
std::pair<std::string, std::string> SplitFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return {".", folder};
    return {slash == 0 ? std::string("/") : folder.substr(0, slash), folder.substr(slash + 1)};
}

// What `orbalon DIR` shows: under the desktop rules an artist's own folder is that artist alone,
// and an album's own folder that album alone, under the name of the folder it lies in. Any other
// folder, and every folder under the classic rules, is a collection root.
OpenedCollection OpenCollection(const std::string& root, const std::string& opened,
                                const std::string& musicDir, CollectionRules rules) {
    if (!opened.empty() && rules == CollectionRules::Desktop) {
        const auto [parent, name] = SplitFolder(opened);
        switch (ClassifyFolder(opened, musicDir, rules)) {
        case OpenedFolder::CollectionRoot:
            break;
        case OpenedFolder::Artist:
            return {parent, {name}, std::nullopt};
        case OpenedFolder::Album: {
            AlbumIndex album;
            album.AlbumFolders = {name};
            album.AlbumYears = {AlbumYearLookup({}).YearOf(name)};
            album.AlbumsDir = parent;
            const auto [above, artist] = SplitFolder(parent);
            return {above, {artist}, std::move(album)};
        }
        }
    }
    return {root, SubFolders(root), std::nullopt};
}

// Searched anew for every command: the player may have been closed or started since.
bool FoundPlayer(TWinAmpControl& winAmp) {
    winAmp.GoFindWinAmp();
    return winAmp.FoundWinAmp;
}

} // namespace

// What the reads of one selected track bring back: the lyrics file's lines (nothing when there
// is none), and the stream's facts, or the error reading them met.
struct Session::TrackReading {
    std::optional<std::vector<std::string>> lyricsFile;
    std::optional<StreamInfo> stream;
    std::exception_ptr headerError;
};

Session::Session(const SessionServices& services, ProgramFolders folders,
                 std::string installedPlayer, std::function<void()> wake)
    : clock_(services.clock), shell_(services.shell), Folders(std::move(folders)),
      InstalledPlayer(std::move(installedPlayer)),
      albumRead_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      Player(std::make_shared<PlayerSide>()), reads_(services.readsInFlight, wake),
      player_(services.readsInFlight == 0 ? 0 : 1, wake) {
    Player->WinAmp.SetWinAmpClassName(std::string(kWinAmpClassName));
}

// The control closes the player as it goes, on the player's thread once no other job holds it.
Session::~Session() {
    try {
        player_.Post([side = std::move(Player)]() mutable {
            side.reset();
            return WorkerPool::Done([] {});
        });
        player_.WaitUntilRun(kCloseWait);
    } catch (...) {
        // No thread to close it on: the player is left as it is.
    }
}

WindowView Session::Start(CoverSize cover) {
    cover_ = cover;
    Memo1Texts = LyricsCollection::LoadFromFile(Folders.ProgramDir + "texts.dat");
    const Configuration config = ReadConfiguration(Folders, {Folders.ExeDir, InstalledPlayer});
    TIni = config.settings;
    Player->WinAmp.SetCloseWinAmpOnExit(config.values.CloseWinAmpOnExit);
    Registry optionFile(Folders.OptionFile);
    WriteFirstRunOptions(optionFile, TIni);
    if (!config.playerFound)
        ShowMessageBox(kWinAmpMissingMessage);
    WindowView view;
    view.caption = config.values.Title;
    // The desktop rules show an empty panel as empty, not with the controls' own names.
    if (TIni.Rules == CollectionRules::Desktop) {
        view.lyrics = LyricsPart{true, {}};
        view.info = InfoPart{};
    }
    ReadArtists();
    return Settled(std::move(view));
}

WindowView Session::Settled(WindowView view) {
    Merge(view, ArrivedReads());
    return view;
}

// Each arrival may start the next read of the chain; with reads on the session's own thread
// that one has arrived too by the time the loop looks again.
WindowView Session::ArrivedReads() {
    for (bool any = true; any;) {
        any = false;
        for (WorkerPool* pool : {&reads_, &player_}) {
            for (WorkerPool::Done& arrival : pool->TakeDone()) {
                any = true;
                try {
                    arrival();
                } catch (...) {
                    arrived_.errors.push_back(ErrorText(std::current_exception()));
                }
            }
        }
    }
    return std::exchange(arrived_, {});
}

void Session::ReadArtists() {
    reads_.Post([this, root = CollectionRoot(Folders.ProgramDir, TIni.MainDir),
                 opened = Folders.MainForRun, music = TIni.MusicDir, rules = TIni.Rules] {
        return [this, collection = OpenCollection(root, opened, music, rules)]() mutable {
            ArtistsArrived(std::move(collection));
        };
    });
}

void Session::ArtistsArrived(OpenedCollection collection) {
    Root = std::move(collection.root);
    OpenedAlbum = std::move(collection.album);
    ArtistFolders = std::move(collection.artists);
    ArtistEntries.clear();
    for (const std::string& folder : ArtistFolders)
        ArtistEntries.push_back(DecodeText(folder));
    arrived_.artists = ArtistsPart{ArtistEntries, kNoArtists, kSampleArtist};
    if (!ArtistEntries.empty())
        Merge(arrived_, ArtistChosen({0, ArtistEntries.front()}));
}

WindowView Session::ChooseArtist(const ChooserPick& pick, CoverSize cover) {
    cover_ = cover;
    return Settled(ArtistChosen(pick));
}

// The album index of the artist and the media folders are read; the position display follows
// the artist at once.
WindowView Session::ArtistChosen(const ChooserPick& pick) {
    const std::uint64_t read = ++artistRead_;
    ++*albumRead_;
    ++trackRead_;
    std::string artistDir = Root + "/" + ChosenFolder(pick, ArtistEntries, ArtistFolders);
    AlbumsLayout layout{TIni.Rules, std::nullopt, {TIni.VideoDir, TIni.ImagesDir, TIni.OthersDir}};
    if (TIni.MusicNamed)
        layout.musicDir = TIni.MusicDir;
    reads_.Post([this, read, artistDir = std::move(artistDir), layout = std::move(layout),
                 opened = OpenedAlbum] {
        AlbumIndex albums = opened ? *opened : BuildAlbumIndex(artistDir, layout);
        const bool media = MediaButtonsVisible(artistDir, layout.mediaDirs[0], layout.mediaDirs[1],
                                               layout.mediaDirs[2]);
        return [this, read, artistDir, albums = std::move(albums), media]() mutable {
            AlbumsArrived(read, std::move(artistDir), std::move(albums), media);
        };
    });
    positionArtist_ = pick.text;
    AskPosition();
    return {};
}

void Session::AlbumsArrived(std::uint64_t read, std::string artistDir, AlbumIndex albums,
                            bool media) {
    if (read != artistRead_)
        return;
    ArtistDir = std::move(artistDir);
    Albums = std::move(albums);
    AlbumEntries = Albums.ChooserEntries();
    arrived_.albums = AlbumsPart{AlbumEntries, media};
    if (!AlbumEntries.empty())
        AlbumChosen(0);
}

WindowView Session::ChooseAlbum(const ChooserPick& pick, CoverSize cover) {
    cover_ = cover;
    const std::optional<std::size_t> album = ChosenAlbum(pick, AlbumEntries);
    if (album && *album < Albums.AlbumFolders.size())
        AlbumChosen(*album);
    return Settled({});
}

void Session::AlbumChosen(std::size_t album) {
    const std::uint64_t read = ++*albumRead_;
    ++trackRead_;
    const std::string& folder = Albums.AlbumFolders[album];
    AlbumRequest request{Albums.AlbumsDir + "/" + folder + "/",
                         folder,
                         TIni.TextsDir,
                         cover_.width,
                         cover_.height,
                         TIni.Rules};
    reads_.Post(AlbumRead(read, std::move(request), Albums.AlbumYears[album]));
}

// The album folder is listed once; then its cover is decoded on a worker of its own while the
// album's job reads its tracks, which never wait for a worker, and each arrives as soon as it is
// in. A cover found by its name alone is decoded by the album's job at once instead, while the
// next worker lists the folder and reads the tracks. An album passed over while its job waited is
// not even listed.
WorkerPool::Job Session::AlbumRead(std::uint64_t read, AlbumRequest request, std::string year) {
    return
        [this, read, request = std::move(request), year = std::move(year), run = AlbumReads(read),
         pool = reads_.Share(), shown = albumRead_]() -> WorkerPool::Done {
            if (*shown != read)
                return [] {};
            if (const auto named = OpenNamedCover(request)) {
                pool.Post([this, read, request, year, run, shown]() -> WorkerPool::Done {
                    if (*shown != read)
                        return [] {};
                    return TracksRead(read, request, ListAlbum(request), year, run);
                });
                return CoverShown(read, request, ReadNamedCover(request, *named));
            }
            FolderListing album = ListAlbum(request);
            pool.Post(CoverRead(read, shown, request, album));
            return TracksRead(read, request, std::move(album), year, run);
        };
}

WorkerPool::Done Session::TracksRead(std::uint64_t read, const AlbumRequest& request,
                                     FolderListing album, const std::string& year,
                                     const BatchRunner& run) {
    try {
        return [this, read, albumDir = request.albumDir,
                reading = ReadAlbumTracks(request, std::move(album), run), year]() mutable {
            AlbumArrived(read, std::move(albumDir), std::move(reading), year);
        };
    } catch (const BatchSuperseded&) {
        return [] {};
    }
}

// Made on the album's job; the cover is not decoded for an album no longer chosen.
WorkerPool::Job Session::CoverRead(std::uint64_t read,
                                   std::shared_ptr<std::atomic<std::uint64_t>> shown,
                                   AlbumRequest request, FolderListing album) {
    return [this, read, shown = std::move(shown), request = std::move(request),
            album = std::move(album)]() -> WorkerPool::Done {
        if (*shown != read)
            return [] {};
        return CoverShown(read, request, ReadFolderCover(request, album));
    };
}

WorkerPool::Done Session::CoverShown(std::uint64_t read, AlbumRequest request, AlbumCover cover) {
    return [this, read, request = std::move(request), cover = std::move(cover)]() mutable {
        CoverArrived({read, std::move(request), std::move(cover)});
    };
}

// The album's tracks are read on the session's pool beside their own job, and those not started
// by the time another album is chosen are not started at all.
BatchRunner Session::AlbumReads(std::uint64_t read) {
    return [pool = reads_.Share(), shown = albumRead_,
            read](std::size_t count, const std::function<void(std::size_t)>& work) {
        RunBatchOnPool(pool, kMaxReadsInFlight, count, work,
                       [shown, read] { return *shown == read; });
    };
}

void Session::AlbumArrived(std::uint64_t read, std::string albumDir, AlbumReading reading,
                           const std::string& year) {
    if (read != *albumRead_)
        return;
    AlbumDir = std::move(albumDir);
    Tracks = std::move(reading.tracks);
    AlbumLyrics = std::move(reading.lyrics);
    const bool hasTracks = !reading.lines.empty();
    // The desktop rules take an undated album's year from its first track's tag.
    const std::string& shownYear =
        year == kNoYear && !reading.firstTrackYear.empty() ? reading.firstTrackYear : year;
    arrived_.album = AlbumPart{"Год выпуска: " + shownYear, std::move(reading.lines)};
    tracksShown_ = read;
    if (folderCover_ && folderCover_->read == read)
        CoverBesideTracks();
    if (hasTracks)
        TrackChosen(0);
}

// A cover decoded before its album's tracks are in waits for them: it never shows beside
// another album's tracks.
void Session::CoverArrived(FolderCover cover) {
    if (cover.read != *albumRead_)
        return;
    folderCover_ = std::move(cover);
    if (tracksShown_ == folderCover_->read)
        CoverBesideTracks();
}

// Under the desktop rules a folder without a picture shows the one its first track embeds, which
// only the sorted track list names.
void Session::CoverBesideTracks() {
    FolderCover folder = std::move(*std::exchange(folderCover_, std::nullopt));
    const auto track = EmbeddedCoverTrack(folder.request, folder.cover, Tracks);
    if (!track) {
        ShowCover(folder.read, std::move(folder.cover));
        return;
    }
    reads_.Post([this, read = folder.read, shown = albumRead_, request = std::move(folder.request),
                 track = *track]() -> WorkerPool::Done {
        if (*shown != read)
            return [] {};
        return [this, read, cover = ReadTrackEmbeddedCover(request, track)]() mutable {
            ShowCover(read, std::move(cover));
        };
    });
}

void Session::ShowCover(std::uint64_t read, AlbumCover cover) {
    if (read == *albumRead_)
        arrived_.cover = CoverPart{std::move(cover.picture)};
}

WindowView Session::SelectTrack(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < Tracks.size() && AlbumLyrics)
        TrackChosen(static_cast<std::size_t>(row));
    return Settled({});
}

// The lyrics file (under the desktop rules also the lyrics the track embeds) and, for the panel,
// the stream's facts.
void Session::TrackChosen(std::size_t row) {
    const std::uint64_t read = ++trackRead_;
    reads_.Post([this, read, row, lyrics = *AlbumLyrics, rules = TIni.Rules, albumDir = AlbumDir,
                 textsDir = TIni.TextsDir, trackFile = Tracks.TrackFiles[row],
                 number = Tracks.TrackNumbers[row], path = *TrackPath(static_cast<int>(row)),
                 withHeader = TIni.ShowMP3Info] {
        TrackReading reading;
        reading.lyricsFile =
            TrackLyricsFile(lyrics, {rules, albumDir, textsDir, trackFile, number,
                                     [&path] { return ReadEmbeddedLyrics(path); }});
        if (withHeader) {
            try {
                reading.stream = ReadStreamInfo(path, rules);
            } catch (...) {
                reading.headerError = std::current_exception();
            }
        }
        return [this, read, row, reading = std::move(reading)]() mutable {
            TrackArrived(read, row, std::move(reading));
        };
    });
}

// Lyrics from the album's lyrics folder, else from texts.dat by the track's line; none hides the
// box. Then the panel.
void Session::TrackArrived(std::uint64_t read, std::size_t row, TrackReading reading) {
    if (read != trackRead_ || row >= Tracks.size())
        return;
    if (reading.lyricsFile) {
        arrived_.lyrics = LyricsPart{true, std::move(*reading.lyricsFile)};
    } else {
        LyricsMatch match = Memo1Texts.LookupLyrics(TrackDisplayLine(row, Tracks.TrackTitles[row]));
        arrived_.lyrics = LyricsPart{match.matched, std::move(match.lines)};
    }
    InfoPart info;
    info.panelOff = !TIni.ShowMP3Info;
    if (!info.panelOff) {
        info.title = Tracks.TrackTitles[row];
        info.number = TrackNumberText(Tracks.TrackNumbers[row]);
        info.keepFileData = reading.headerError != nullptr;
        if (reading.stream) {
            info.mpegVersion = reading.stream->codec;
            info.frequency = FrequencyText(reading.stream->frequency);
            info.bitRate = BitRateText(reading.stream->bitRate);
        }
    }
    arrived_.info = std::move(info);
    if (reading.headerError)
        arrived_.errors.push_back(ErrorText(reading.headerError));
}

void Session::AltKey(bool altDown) {
    TrackAltState(altDown, Play.AddMode, Play.LastAltState);
}

WindowView Session::RunCommand(StripCommand command, const CommandInput& input) {
    switch (command) {
    case StripCommand::None:
        break;
    case StripCommand::Previous:
        Previous(input);
        break;
    case StripCommand::Selected:
        PlaySelected(input.selected);
        break;
    case StripCommand::WholeAlbum:
        return Settled(WholeAlbum(input));
    case StripCommand::Checked:
        return Settled(Checked(input));
    case StripCommand::Pause:
        Send(&TWinAmpControl::Pause);
        break;
    case StripCommand::Stop:
        Send(Play.AddMode ? &TWinAmpControl::StopWithFadeout : &TWinAmpControl::Stop);
        break;
    case StripCommand::Next:
        Next(input);
        break;
    }
    return Settled({});
}

// The add mode follows the Alt key, not the press: the command runs with it off, as a click does
// while Alt is up.
WindowView Session::PressCell(StripCommand command, const CommandInput& input) {
    const bool addMode = std::exchange(Play.AddMode, false);
    WindowView view = RunCommand(command, input);
    Play.AddMode = addMode;
    return view;
}

void Session::OnPlayer(std::function<WorkerPool::Done(PlayerSide&)> work) {
    player_.Post([side = Player, work = std::move(work)] { return work(*side); });
}

// A command that needs a running player; one known to hang gets none.
void Session::Send(void (TWinAmpControl::*command)()) {
    OnPlayer([this, command](PlayerSide& side) {
        PlayerOutcome outcome = PlayerOutcome::Gone;
        if (FoundPlayer(side.WinAmp)) {
            (side.WinAmp.*command)();
            outcome = side.WinAmp.FoundWinAmp ? PlayerOutcome::Delivered : PlayerOutcome::Hung;
        }
        return [this, outcome] { arrived_.player = outcome; };
    });
}

// Show state "minimised" (6) where the platform has show states; the player here has no window.
// The shell's result is not looked at: a wrong WinAmpExe fails silently. The start waits its
// turn behind the commands given before it.
void Session::OpenInWinAmp(const std::string& fileName) {
    OnPlayer([this, fileName](PlayerSide&) {
        return [this, fileName] {
            ShellExecuteProgram(shell_, TIni.WinAmpExe, OpenParameters(fileName));
        };
    });
}

// Without a running player the shell starts one with the file added (show state 0: hidden).
void Session::AddToWinAmp(const std::string& fileName) {
    OnPlayer([this, fileName](PlayerSide& side) {
        const bool found = FoundPlayer(side.WinAmp);
        if (found)
            side.WinAmp.AddFileToPlayList(fileName);
        return [this, fileName, found] {
            if (!found)
                ShellExecuteProgram(shell_, TIni.WinAmpExe, AddParameters(fileName));
        };
    });
}

// The list's entries and Tracks are filled together; a row without a track (which would be a
// fault of the window's own) plays nothing rather than reading past the end.
std::optional<std::string> Session::TrackPath(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Tracks.size())
        return std::nullopt;
    return AlbumDir + Tracks.TrackFileName(static_cast<std::size_t>(index));
}

void Session::PlaySelected(int selected) {
    const std::optional<std::string> path = TrackPath(selected);
    if (!path)
        return;
    if (Play.AddMode)
        AddToWinAmp(*path);
    else
        OpenInWinAmp(*path);
}

// Previous and next from here, once a player is found: the selection moves without the
// track-selection handling (no lyrics or file data refresh), and after a pause the new entry
// replaces the player's playlist alone.
void Session::FromHereIfFound(std::optional<int> row) {
    OnPlayer([this, row](PlayerSide& side) {
        const bool found = FoundPlayer(side.WinAmp);
        return [this, row, found] {
            if (found && row)
                MoveFromHere(*row);
        };
    });
}

void Session::MoveFromHere(int row) {
    arrived_.selectQuietly = row;
    arrived_.continueAfter = kFromHereDelay;
    Play.AddMode = false;
    fromHere_ = FromHere{row, *albumRead_};
}

// The track of the row moved to, unless another album has been chosen meanwhile.
WindowView Session::FromHereDue() {
    if (const auto due = std::exchange(fromHere_, std::nullopt); due && due->album == *albumRead_) {
        if (const std::optional<std::string> path = TrackPath(due->row))
            OpenInWinAmp(*path);
    }
    return Settled({});
}

void Session::Previous(const CommandInput& input) {
    if (Play.AddMode)
        FromHereIfFound(PreviousFromHere(input.selected));
    else
        Send(&TWinAmpControl::PrevTrack);
}

void Session::Next(const CommandInput& input) {
    if (Play.AddMode)
        FromHereIfFound(NextFromHere(input.selected, static_cast<int>(input.checked.size())));
    else
        Send(&TWinAmpControl::NextTrack);
}

// A playlist found is handed over as it is, even one that holds nothing playable: there is no
// falling back to the track list once a candidate exists. The playlist is looked for on the read
// threads, so that an album on a share that stops answering holds no click; the add mode is the
// click's.
WindowView Session::WholeAlbum(const CommandInput& input) {
    Queue.QueueCheckedOnly = false;
    reads_.Post([this, input, albumDir = AlbumDir, addMode = Play.AddMode] {
        return [this, input, addMode, playlist = FindAlbumPlaylist(albumDir, input.albumText)] {
            if (playlist)
                PlayAlbumPlaylist(*playlist, addMode);
            else
                Merge(arrived_, StartTrackQueue(input, addMode));
        };
    });
    return {};
}

// The player reads the playlist itself: appending its entries in add mode, else replacing its
// playlist with them and playing; one that has gone meanwhile is not handed over.
void Session::PlayAlbumPlaylist(const std::string& path, bool addMode) {
    reads_.Post([this, path, addMode] {
        return [this, path, addMode, exists = FileExists(path)] {
            if (!exists)
                return;
            if (addMode)
                AddToWinAmp(path);
            else
                OpenInWinAmp(path);
        };
    });
}

WindowView Session::Checked(const CommandInput& input) {
    Queue.QueueCheckedOnly = true;
    return StartTrackQueue(input, Play.AddMode);
}

// A player that has just been started needs time before its window exists, so the tracks are
// handed over at the first tick of the queue that finds the window. Starting again while the
// queue waits only rewrites its settings (and asks the shell once more for a player); the run
// takes the latest ones, in place of one held back.
WindowView Session::StartTrackQueue(const CommandInput& input, bool append) {
    if (input.checked.empty())
        return {};
    Queue.QueueAppend = append;
    OnPlayer([this](PlayerSide& side) {
        side.HeldQueue.reset();
        const bool found = FoundPlayer(side.WinAmp);
        return [this, found] {
            QueuePlayerStarted = false;
            if (!found)
                StartPlayerForQueue();
        };
    });
    WindowView view;
    view.queue = QueueTimer::Run;
    return view;
}

// Waits without limit for a player window that answers; then the whole run goes in this one
// tick, over the list, marks and album as they are now. A player known to hang (it left the
// position refresh unanswered) is waited on until it answers or goes, and one player is started
// once it has gone. When the player stops answering halfway, the rest waits the same way for the
// next one: tracks started one by one through the shell would reach it out of order.
WindowView Session::QueueTick(const CommandInput& input) {
    QueueDelivery run =
        DeliveryOf(PlanQueueRun(input.checked, Queue.QueueCheckedOnly, Queue.QueueAppend),
                   [this](int track) { return TrackPath(track); });
    OnPlayer([this, run = std::move(run)](PlayerSide& side) mutable {
        PlayerOutcome outcome = PlayerOutcome::Gone;
        if (FoundPlayer(side.WinAmp)) {
            outcome = PlayerOutcome::Hung;
            if (!side.WinAmp.FoundWinAmpHangs()) {
                side.HeldQueue =
                    Deliver(side.WinAmp,
                            side.HeldQueue ? *std::exchange(side.HeldQueue, {}) : std::move(run));
                outcome = side.HeldQueue ? PlayerOutcome::Held : PlayerOutcome::Delivered;
            }
        }
        return [this, outcome] { QueueRan(outcome); };
    });
    return Settled({});
}

void Session::QueueRan(PlayerOutcome outcome) {
    arrived_.player = outcome;
    arrived_.queue = outcome == PlayerOutcome::Delivered ? QueueTimer::Stop : QueueTimer::Run;
    if (outcome == PlayerOutcome::Gone)
        StartPlayerForQueue();
    else if (outcome != PlayerOutcome::Delivered)
        QueuePlayerStarted = false;
}

void Session::StartPlayerForQueue() {
    if (QueuePlayerStarted)
        return;
    OpenInWinAmp("");
    QueuePlayerStarted = true;
}

// Searching first asks the window that exists now, and keeps the control's window current to
// within a second for the commands that do not search (closing on exit).
WindowView Session::PositionTick(const std::string& artistText) {
    positionArtist_ = artistText;
    AskPosition();
    return Settled({});
}

void Session::AskPosition() {
    if (std::exchange(positionAsked_, true))
        return;
    OnPlayer([this](PlayerSide& side) {
        side.WinAmp.GoFindWinAmp();
        const std::int32_t position = side.WinAmp.GetPlayingTime();
        return [this, position] {
            positionAsked_ = false;
            arrived_.position = PositionText(position, positionArtist_);
        };
    });
}

// The folder is looked at on the read threads, so that a share that stops answering holds no
// click; the file manager or the message comes here once the look is back.
WindowView Session::OpenMedia(MediaFolder kind) {
    const std::string* folder = &TIni.OthersDir;
    if (kind == MediaFolder::Slides)
        folder = &TIni.ImagesDir;
    else if (kind == MediaFolder::Clips)
        folder = &TIni.VideoDir;
    reads_.Post([this, kind, artistDir = ArtistDir, folderName = *folder] {
        return [this, check = CheckMediaFolder(kind, artistDir, folderName)] {
            OpenCheckedMediaFolder(shell_, check);
        };
    });
    return Settled({});
}

StripMove Session::PointerOverStrip(Point p, bool altHeld) {
    return StripMouseMove(Strip, p, altHeld, clock_.Now());
}

bool Session::StripHintDue(Point inStrip, Point inClient) {
    return StripHintTimerTick(Strip, inStrip, inClient, clock_.Now());
}

std::optional<StripHintBox> Session::StripHintPlace(std::string_view caption, Size textSize,
                                                    Rect strip) {
    return PlaceStripHint(Strip, caption, textSize, strip);
}

} // namespace orbalon
