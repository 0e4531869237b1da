#include "session/Session.h"

#include "catalogue/AlbumReading.h"
#include "catalogue/FolderScan.h"
#include "catalogue/LyricsFiles.h"
#include "metadata/MP3Info.h"
#include "metadata/TrackInfoText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "playback/Playlists.h"
#include "util/TextCodec.h"

#include <utility>

namespace orbalon {

namespace {

// The pause between moving the selection and handing its track to the player.
constexpr std::uint16_t kFromHereDelayMs = 200;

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

// The later view's parts replace the earlier one's; the queue's timer keeps the last word.
void Merge(WindowView& into, WindowView&& later) {
    auto take = [](auto& to, auto& from) {
        if (from)
            to = std::move(from);
    };
    take(into.caption, later.caption);
    take(into.artists, later.artists);
    take(into.albums, later.albums);
    take(into.album, later.album);
    take(into.lyrics, later.lyrics);
    take(into.info, later.info);
    take(into.selectQuietly, later.selectQuietly);
    take(into.position, later.position);
    if (later.queue != QueueTimer::Unchanged)
        into.queue = later.queue;
}

} // namespace

Session::Session(const SessionServices& services, ProgramFolders folders,
                 std::string installedPlayer)
    : clock_(services.clock), shell_(services.shell), Folders(std::move(folders)),
      InstalledPlayer(std::move(installedPlayer)) {
    WinAmp.SetWinAmpClassName(std::string(kWinAmpClassName));
}

WindowView Session::Start(CoverSize cover) {
    Memo1Texts = LyricsCollection::LoadFromFile(Folders.ProgramDir + "texts.dat");
    const IniFile ini(Folders.ProgramDir + "config.ini");
    const ConfigValues config = ReadConfig(ini, Folders, TIni);
    WinAmp.SetCloseWinAmpOnExit(config.CloseWinAmpOnExit);
    Registry registry(RegistryFilePath());
    if (!LocateWinAmp(registry, {Folders.ExeDir, InstalledPlayer}, TIni))
        ShowMessageBox(kWinAmpMissingMessage);

    ArtistFolders = SubFolders(CollectionRoot(Folders.ProgramDir, TIni.MainDir));
    ArtistEntries.clear();
    for (const std::string& folder : ArtistFolders)
        ArtistEntries.push_back(DecodeText(folder));

    WindowView view;
    view.caption = config.Title;
    view.artists = ArtistsPart{ArtistEntries, kNoArtists, kSampleArtist};
    if (!ArtistEntries.empty())
        Merge(view, ChooseArtist({0, ArtistEntries.front()}, cover));
    return view;
}

WindowView Session::ChooseArtist(const ChooserPick& pick, CoverSize cover) {
    WindowView view = AlbumsOf(ChosenFolder(pick, ArtistEntries, ArtistFolders), cover);
    Merge(view, PositionTick(pick.text));
    return view;
}

WindowView Session::AlbumsOf(const std::string& artistFolder, CoverSize cover) {
    TIni.ArtistDir = CollectionRoot(Folders.ProgramDir, TIni.MainDir) + "/" + artistFolder;
    Albums = BuildAlbumIndex(TIni.ArtistDir, TIni.MusicDir,
                             {TIni.VideoDir, TIni.ImagesDir, TIni.OthersDir});
    AlbumEntries = Albums.ChooserEntries();
    WindowView view;
    view.albums = AlbumsPart{AlbumEntries, MediaButtonsVisible(TIni.ArtistDir, TIni.VideoDir,
                                                               TIni.ImagesDir, TIni.OthersDir)};
    if (!AlbumEntries.empty())
        Merge(view, ShowAlbum(0, cover));
    return view;
}

WindowView Session::ChooseAlbum(const ChooserPick& pick, CoverSize cover) {
    const std::optional<std::size_t> album = ChosenAlbum(pick, AlbumEntries);
    if (!album || *album >= Albums.AlbumFolders.size())
        return {};
    return ShowAlbum(*album, cover);
}

WindowView Session::ShowAlbum(std::size_t album, CoverSize cover) {
    const std::string& folder = Albums.AlbumFolders[album];
    TIni.AlbumDir = AlbumsFolder(TIni.ArtistDir, TIni.MusicDir) + "/" + folder + "/";
    AlbumReading reading =
        ReadAlbum({TIni.AlbumDir, folder, TIni.TextsDir, cover.width, cover.height});
    Tracks = std::move(reading.tracks);
    AlbumLyrics = std::move(reading.lyrics);
    WindowView view;
    view.album = AlbumPart{std::move(reading.cover), "Год выпуска: " + Albums.AlbumYears[album],
                           std::move(reading.lines)};
    if (!view.album->lines.empty())
        Merge(view, SelectTrack(0));
    return view;
}

WindowView Session::SelectTrack(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= Tracks.size() || !AlbumLyrics)
        return {};
    return ShowTrack(static_cast<std::size_t>(row));
}

// Lyrics from the album's lyrics folder, else from texts.dat by the track's line; none hides
// the box.
WindowView Session::ShowTrack(std::size_t row) {
    WindowView view;
    if (auto lines = LoadLyricsFile(*AlbumLyrics, LyricsFileCandidates(TIni.AlbumDir, TIni.TextsDir,
                                                                       Tracks.TrackFiles[row],
                                                                       Tracks.TrackNumbers[row]))) {
        view.lyrics = LyricsPart{true, std::move(*lines)};
    } else {
        LyricsMatch match = Memo1Texts.LookupLyrics(TrackDisplayLine(row, Tracks.TrackTitles[row]));
        view.lyrics = LyricsPart{match.matched, std::move(match.lines)};
    }
    view.info = TrackInfo(row);
    return view;
}

InfoPart Session::TrackInfo(std::size_t row) const {
    InfoPart info;
    if (!TIni.ShowMP3Info) {
        info.panelOff = true;
        return info;
    }
    info.title = Tracks.TrackTitles[row];
    info.number = TrackNumberText(Tracks.TrackNumbers[row]);
    TMP3Info header;
    header.Filename = TIni.AlbumDir + Tracks.TrackFiles[row] + ".mp3";
    if (header.Get())
        return info;
    info.fileData = true;
    info.mpegVersion = MpegVersionText(header.MPEGver, header.Layer);
    info.frequency = FrequencyText(header.Frequency);
    info.bitRate = BitRateText(header.BitRate);
    return info;
}

void Session::AltKey(bool altDown) {
    TrackAltState(altDown, Play.AddMode, Play.LastAltState);
}

WindowView Session::RunCommand(StripCommand command, const CommandInput& input) {
    switch (command) {
    case StripCommand::None:
        break;
    case StripCommand::Previous:
        return Previous(input);
    case StripCommand::Selected:
        return PlaySelected(input.selected);
    case StripCommand::WholeAlbum:
        return WholeAlbum(input);
    case StripCommand::Checked:
        return Checked(input);
    case StripCommand::Pause:
        Pause();
        break;
    case StripCommand::Stop:
        Stop();
        break;
    case StripCommand::Next:
        return Next(input);
    }
    return {};
}

// The add mode follows the Alt key, not the press: the command runs with it off, as a click does
// while Alt is up.
WindowView Session::PressCell(StripCommand command, const CommandInput& input) {
    const bool addMode = std::exchange(Play.AddMode, false);
    WindowView view = RunCommand(command, input);
    Play.AddMode = addMode;
    return view;
}

// Show state "minimised" (6) where the platform has show states; the player here has no window.
// The shell's result is not looked at: a wrong WinAmpExe fails silently.
void Session::OpenInWinAmp(const std::string& fileName) {
    ShellExecuteProgram(shell_, TIni.WinAmpExe, OpenParameters(fileName));
}

// Without a running player the shell starts one with the file added (show state 0: hidden).
void Session::AddToWinAmp(const std::string& fileName) {
    if (WinAmpFound())
        WinAmp.AddFileToPlayList(fileName);
    else
        ShellExecuteProgram(shell_, TIni.WinAmpExe, AddParameters(fileName));
}

// Searched anew for every command: the player may have been closed or started since.
bool Session::WinAmpFound() {
    WinAmp.GoFindWinAmp();
    return WinAmp.FoundWinAmp;
}

// The list's entries and Tracks are filled together; a row without a track (which would be a
// fault of the window's own) plays nothing rather than reading past the end.
std::optional<std::string> Session::TrackPath(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Tracks.size())
        return std::nullopt;
    return TIni.AlbumDir + Tracks.TrackFiles[static_cast<std::size_t>(index)] + ".mp3";
}

WindowView Session::PlaySelected(int selected) {
    const std::optional<std::string> path = TrackPath(selected);
    if (!path)
        return {};
    if (Play.AddMode)
        AddToWinAmp(*path);
    else
        OpenInWinAmp(*path);
    return {};
}

// Previous and next from here: the selection moves without the track-selection handling (no
// lyrics or file data refresh), and the new entry replaces the player's playlist alone.
WindowView Session::PlayFromHere(std::optional<int> row) {
    if (!row)
        return {};
    DelayMs(clock_, kFromHereDelayMs);
    Play.AddMode = false;
    PlaySelected(*row);
    WindowView view;
    view.selectQuietly = *row;
    return view;
}

WindowView Session::Previous(const CommandInput& input) {
    if (!WinAmpFound())
        return {};
    if (Play.AddMode)
        return PlayFromHere(PreviousFromHere(input.selected));
    WinAmp.PrevTrack();
    return {};
}

WindowView Session::Next(const CommandInput& input) {
    if (!WinAmpFound())
        return {};
    if (Play.AddMode)
        return PlayFromHere(NextFromHere(input.selected, static_cast<int>(input.checked.size())));
    WinAmp.NextTrack();
    return {};
}

void Session::Pause() {
    if (WinAmpFound())
        WinAmp.Pause();
}

void Session::Stop() {
    if (!WinAmpFound())
        return;
    if (Play.AddMode)
        WinAmp.StopWithFadeout();
    else
        WinAmp.Stop();
}

// A playlist found is handed over as it is, even one that holds nothing playable: there is no
// falling back to the track list once a candidate exists.
WindowView Session::WholeAlbum(const CommandInput& input) {
    Queue.QueueCheckedOnly = false;
    if (const std::optional<std::string> playlist =
            FindAlbumPlaylist(TIni.AlbumDir, input.albumText)) {
        PlayAlbumPlaylist(*playlist);
        return {};
    }
    return StartTrackQueue(input);
}

// The player reads the playlist itself: appending its entries in add mode, else replacing its
// playlist with them and playing.
void Session::PlayAlbumPlaylist(const std::string& path) {
    if (!FileExists(path))
        return;
    if (Play.AddMode)
        AddToWinAmp(path);
    else
        OpenInWinAmp(path);
}

WindowView Session::Checked(const CommandInput& input) {
    Queue.QueueCheckedOnly = true;
    return StartTrackQueue(input);
}

// A player that has just been started needs time before its window exists, so the tracks are
// handed over at the first tick of the queue that finds the window. Starting again while the
// queue waits only rewrites its settings (and asks the shell once more for a player); the run
// takes the latest ones, in place of one held back.
WindowView Session::StartTrackQueue(const CommandInput& input) {
    if (input.checked.empty())
        return {};
    HeldQueue.reset();
    Queue.QueueAppend = Play.AddMode;
    WinAmp.GoFindWinAmp();
    QueuePlayerStarted = false;
    if (!WinAmp.FoundWinAmp)
        StartPlayerForQueue();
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
    WindowView view;
    view.queue = QueueTimer::Run;
    if (!WinAmpFound()) {
        StartPlayerForQueue();
        return view;
    }
    if (WinAmp.FoundWinAmpHangs()) {
        QueuePlayerStarted = false;
        return view;
    }
    QueueDelivery delivery =
        HeldQueue
            ? *std::exchange(HeldQueue, std::nullopt)
            : DeliveryOf(PlanQueueRun(input.checked, Queue.QueueCheckedOnly, Queue.QueueAppend),
                         [this](int track) { return TrackPath(track); });
    HeldQueue = Deliver(WinAmp, std::move(delivery));
    view.queue = HeldQueue ? QueueTimer::Run : QueueTimer::Stop;
    if (HeldQueue)
        QueuePlayerStarted = false;
    return view;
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
    WinAmp.GoFindWinAmp();
    WindowView view;
    view.position = PositionText(WinAmp.GetPlayingTime(), artistText);
    return view;
}

void Session::OpenMedia(MediaFolder kind) {
    const std::string* folder = &TIni.OthersDir;
    if (kind == MediaFolder::Slides)
        folder = &TIni.ImagesDir;
    else if (kind == MediaFolder::Clips)
        folder = &TIni.VideoDir;
    OpenMediaFolder(shell_, kind, TIni.ArtistDir, *folder);
}

} // namespace orbalon
