// The play commands: the selected track, the transport cells of the strip with the Alt add mode
// they follow, the whole album, the checked tracks through the queue, and the playing position.
// A file reaches the player in one of two ways: on its command line through the shell, which
// also starts it, or as an added-file message to its running window.

#include "app/Main.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "playback/Playlists.h"
#include "playback/PositionText.h"
#include "playback/WinAmp.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <optional>
#include <utility>
#include <vector>

namespace orbalon {

namespace {

// The pause between moving the selection and handing its track to the player.
constexpr std::uint16_t kFromHereDelayMs = 200;

std::vector<bool> CheckMarks(const QListWidget& list) {
    std::vector<bool> checked;
    checked.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        checked.push_back(list.item(i)->checkState() == Qt::Checked);
    return checked;
}

} // namespace

// Show state "minimised" (6) where the platform has show states; the player here has no window.
// The shell's result is not looked at: a wrong WinAmpExe fails silently.
void TForm1::OpenInWinAmp(const std::string& fileName) {
    ShellExecuteProgram(shell_, TIni.WinAmpExe, OpenParameters(fileName));
}

// Without a running player the shell starts one with the file added (show state 0: hidden).
void TForm1::AddToWinAmp(const std::string& fileName) {
    if (WinAmpFound())
        WinAmp->AddFileToPlayList(fileName);
    else
        ShellExecuteProgram(shell_, TIni.WinAmpExe, AddParameters(fileName));
}

// Searched anew for every command: the player may have been closed or started since.
bool TForm1::WinAmpFound() {
    WinAmp->GoFindWinAmp();
    return WinAmp->FoundWinAmp;
}

// The list's entries and Tracks are filled together; a row without a track (which would be a
// fault of the window's own) plays nothing rather than reading past the end.
std::optional<std::string> TForm1::TrackPath(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Tracks.size())
        return std::nullopt;
    return TIni.AlbumDir + Tracks.TrackFileName(static_cast<std::size_t>(index));
}

void TForm1::FormKeyDown(Qt::KeyboardModifiers shift) {
    TrackAltState(shift.testFlag(Qt::AltModifier), Play.AddMode, Play.LastAltState);
}

void TForm1::FormKeyUp(Qt::KeyboardModifiers shift) {
    TrackAltState(shift.testFlag(Qt::AltModifier), Play.AddMode, Play.LastAltState);
}

void TForm1::PlayActionExecute() {
    const std::optional<std::string> path = TrackPath(TracksList->currentRow());
    if (!path)
        return;
    if (Play.AddMode)
        AddToWinAmp(*path);
    else
        OpenInWinAmp(*path);
}

void TForm1::TracksListDblClick() {
    PlayActionExecute();
}

// Previous and next from here: the selection moves without the track-selection handling (no
// lyrics or file data refresh), and the new entry replaces the player's playlist alone.
void TForm1::PlayFromHere(std::optional<int> row) {
    if (!row)
        return;
    {
        const QSignalBlocker quiet(TracksList);
        TracksList->setCurrentRow(*row);
    }
    DelayMs(clock_, kFromHereDelayMs);
    Play.AddMode = false;
    PlayActionExecute();
}

void TForm1::SPeedButton6Click() {
    if (!WinAmpFound())
        return;
    if (Play.AddMode)
        PlayFromHere(PreviousFromHere(TracksList->currentRow()));
    else
        WinAmp->PrevTrack();
}

void TForm1::SPeedButton7Click() {
    if (!WinAmpFound())
        return;
    if (Play.AddMode)
        PlayFromHere(NextFromHere(TracksList->currentRow(), TracksList->count()));
    else
        WinAmp->NextTrack();
}

void TForm1::SPeedButton4Click() {
    if (WinAmpFound())
        WinAmp->Pause();
}

void TForm1::SPeedButton5Click() {
    if (!WinAmpFound())
        return;
    if (Play.AddMode)
        WinAmp->StopWithFadeout();
    else
        WinAmp->Stop();
}

// A playlist found is handed over as it is, even one that holds nothing playable: there is no
// falling back to the track list once a candidate exists.
void TForm1::SpeedButton2Click() {
    Queue.QueueCheckedOnly = false;
    if (const std::optional<std::string> playlist =
            FindAlbumPlaylist(TIni.AlbumDir, AlbumBox->currentText().toStdString())) {
        PlayAlbumPlaylist(*playlist);
        return;
    }
    StartTrackQueue();
}

// The player reads the playlist itself: appending its entries in add mode, else replacing its
// playlist with them and playing.
void TForm1::PlayAlbumPlaylist(const std::string& path) {
    if (!FileExists(path))
        return;
    if (Play.AddMode)
        AddToWinAmp(path);
    else
        OpenInWinAmp(path);
}

void TForm1::SpeedButton3Click() {
    Queue.QueueCheckedOnly = true;
    StartTrackQueue();
}

// A player that has just been started needs time before its window exists, so the tracks are
// handed over by Timer1 at the first tick that finds the window. Starting again while the queue
// waits only rewrites its settings (and asks the shell once more for a player); the run takes
// the latest ones, in place of one held back.
void TForm1::StartTrackQueue() {
    if (TracksList->count() == 0)
        return;
    HeldQueue.reset();
    Queue.QueueAppend = Play.AddMode;
    WinAmp->GoFindWinAmp();
    QueuePlayerStarted = false;
    if (!WinAmp->FoundWinAmp)
        StartPlayerForQueue();
    if (!Timer1->isActive())
        Timer1->start();
}

// Waits without limit for a player window that answers; then the whole run goes in this one
// tick, over the list, marks and album as they are now. A player known to hang (it left the
// position refresh unanswered) is waited on until it answers or goes, and one player is started
// once it has gone. When the player stops answering halfway, the rest waits the same way for the
// next one: tracks started one by one through the shell would reach it out of order.
void TForm1::Timer1Timer() {
    if (!WinAmpFound()) {
        StartPlayerForQueue();
        return;
    }
    if (WinAmp->FoundWinAmpHangs()) {
        QueuePlayerStarted = false;
        return;
    }
    // Stopped before the run, so that an error box shown from it cannot let the timer start
    // the same run again underneath.
    Timer1->stop();
    QueueDelivery delivery =
        HeldQueue ? *std::exchange(HeldQueue, std::nullopt)
                  : DeliveryOf(PlanQueueRun(CheckMarks(*TracksList), Queue.QueueCheckedOnly,
                                            Queue.QueueAppend),
                               [this](int track) { return TrackPath(track); });
    HeldQueue = Deliver(*WinAmp, std::move(delivery));
    if (HeldQueue) {
        QueuePlayerStarted = false;
        Timer1->start();
    }
}

void TForm1::StartPlayerForQueue() {
    if (QueuePlayerStarted)
        return;
    OpenInWinAmp("");
    QueuePlayerStarted = true;
}

// The playing position, refreshed every second and right after an artist change. Searching
// first asks the window that exists now, and keeps the control's window current to within a
// second for the commands that do not search (closing on exit).
void TForm1::Timer2Timer() {
    WinAmp->GoFindWinAmp();
    const PositionDisplay shown =
        PositionText(WinAmp->GetPlayingTime(), MainBox->currentText().toStdString());
    Label1->setText(QString::fromStdString(shown.caption));
    Label1->setVisible(shown.visible);
}

} // namespace orbalon
