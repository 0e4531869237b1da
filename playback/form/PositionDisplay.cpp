// The playing position, refreshed every second and right after an artist change.

#include "app/Main.h"
#include "playback/PositionText.h"
#include "playback/WinAmp.h"

#include <QComboBox>

namespace orbalon {

// Searching first asks the window that exists now, and keeps the control's window current to
// within a second for the commands that do not search (closing on exit).
void TForm1::Timer2Timer() {
    WinAmp->GoFindWinAmp();
    const PositionDisplay shown =
        PositionText(WinAmp->GetPlayingTime(), MainBox->currentText().toStdString());
    Label1->setText(QString::fromStdString(shown.caption));
    Label1->setVisible(shown.visible);
}

} // namespace orbalon
