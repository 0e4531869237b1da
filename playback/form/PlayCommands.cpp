// The commands for the selected track and the transport cells of the strip, with the Alt add
// mode they follow.

#include "app/Main.h"
#include "playback/PlayModes.h"
#include "playback/WinAmp.h"
#include "util/ExtSys.h"

#include <QSignalBlocker>
#include <optional>

namespace orbalon {

namespace {

// The pause between moving the selection and handing its track to the player.
constexpr std::uint16_t kFromHereDelayMs = 200;

// Previous and next from here: the selection moves without the track-selection handling (no
// lyrics or file data refresh), and the new entry replaces the player's playlist alone.
void PlayFromHere(TForm1& form, std::optional<int> row) {
    if (!row)
        return;
    {
        const QSignalBlocker quiet(form.TracksList);
        form.TracksList->setCurrentRow(*row);
    }
    DelayMs(kFromHereDelayMs);
    form.AddMode = false;
    form.PlayActionExecute();
}

} // namespace

void TForm1::FormKeyDown(Qt::KeyboardModifiers shift) {
    TrackAltState(shift.testFlag(Qt::AltModifier), AddMode, LastAltState);
}

void TForm1::FormKeyUp(Qt::KeyboardModifiers shift) {
    TrackAltState(shift.testFlag(Qt::AltModifier), AddMode, LastAltState);
}

void TForm1::PlayActionExecute() {
    const int row = TracksList->currentRow();
    if (row < 0)
        return;
    const std::string path = TrackPath(row);
    if (AddMode)
        AddToWinAmp(path);
    else
        OpenInWinAmp(path);
}

void TForm1::TracksListDblClick() {
    PlayActionExecute();
}

void TForm1::SPeedButton6Click() {
    if (!WinAmpFound())
        return;
    if (AddMode)
        PlayFromHere(*this, PreviousFromHere(TracksList->currentRow()));
    else
        WinAmp->PrevTrack();
}

void TForm1::SPeedButton7Click() {
    if (!WinAmpFound())
        return;
    if (AddMode)
        PlayFromHere(*this, NextFromHere(TracksList->currentRow(), TracksList->count()));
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
    if (AddMode)
        WinAmp->StopWithFadeout();
    else
        WinAmp->Stop();
}

} // namespace orbalon
