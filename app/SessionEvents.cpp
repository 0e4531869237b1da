// The controls' events as the session takes them: each one call with what the controls show at
// that moment, and the view it gives shown.

#include "app/Main.h"

#include <QComboBox>

namespace orbalon {

namespace {

ChooserPick PickOf(const QComboBox& box) {
    return {box.currentIndex(), box.currentText().toStdString()};
}

} // namespace

void TForm1::MainBoxChange() {
    Render(session_.ChooseArtist(PickOf(*MainBox), CoverSizeNow()));
}

void TForm1::AlbumBoxChange() {
    Render(session_.ChooseAlbum(PickOf(*AlbumBox), CoverSizeNow()));
}

void TForm1::TracksListClick() {
    Render(session_.SelectTrack(TracksList->currentRow()));
}

void TForm1::Command(StripCommand command) {
    Render(session_.RunCommand(command, CurrentInput()));
}

// Stopped before the tick, so that an error box shown from it cannot let the timer run the same
// tick again underneath; the view says whether the queue goes on waiting.
void TForm1::Timer1Timer() {
    Timer1->stop();
    Render(session_.QueueTick(CurrentInput()));
}

void TForm1::Timer2Timer() {
    Render(session_.PositionTick(MainBox->currentText().toStdString()));
}

CommandInput TForm1::CurrentInput() const {
    CommandInput input{TracksList->currentRow(), {}, AlbumBox->currentText().toStdString()};
    input.checked.reserve(static_cast<std::size_t>(TracksList->count()));
    for (int i = 0; i < TracksList->count(); ++i)
        input.checked.push_back(TracksList->item(i)->checkState() == Qt::Checked);
    return input;
}

CoverSize TForm1::CoverSizeNow() const {
    return {AlbumImage->width(), AlbumImage->height()};
}

} // namespace orbalon
