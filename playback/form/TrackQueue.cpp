// The track queue: a player that has just been started needs time before its window exists, so
// the tracks are handed over by Timer1 at the first tick that finds the window.

#include "app/Main.h"
#include "playback/PlayModes.h"
#include "playback/WinAmp.h"

#include <vector>

namespace orbalon {

namespace {

std::vector<bool> CheckMarks(const QListWidget& list) {
    std::vector<bool> checked;
    checked.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        checked.push_back(list.item(i)->checkState() == Qt::Checked);
    return checked;
}

} // namespace

void TForm1::SpeedButton3Click() {
    QueueCheckedOnly = true;
    StartTrackQueue();
}

// Starting again while the queue waits only rewrites its settings (and asks the shell once more
// for a player); the run takes the latest ones.
void TForm1::StartTrackQueue() {
    if (TracksList->count() == 0)
        return;
    QueueAppend = AddMode;
    WinAmp->GoFindWinAmp();
    if (!WinAmp->FoundWinAmp)
        OpenInWinAmp("");
    if (!Timer1->isActive())
        Timer1->start();
}

// Waits without limit for a player window; then the whole run goes in this one tick, over the
// list, marks and album as they are now.
void TForm1::Timer1Timer() {
    if (!WinAmpFound())
        return;
    // Stopped before the run, so that an error box shown from it cannot let the timer start
    // the same run again underneath.
    Timer1->stop();
    const QueueRun run = PlanQueueRun(CheckMarks(*TracksList), QueueCheckedOnly, QueueAppend);
    if (run.clearFirst)
        WinAmp->ClearPlayList();
    for (const int track : run.tracks)
        AddToWinAmp(TrackPath(track));
    if (run.playAfter)
        WinAmp->Play();
}

} // namespace orbalon
