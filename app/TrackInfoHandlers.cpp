// The track information panel: title, number and the file data of the selected track.

#include "app/Main.h"
#include "metadata/MP3Info.h"
#include "metadata/TrackInfoText.h"

namespace orbalon {

namespace {

void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
}

} // namespace

void TForm1::ShowTrackInfo() {
    // With the information box hidden, the memo takes its room, ending 8 pixels above Panel2.
    if (!TIni.ShowMP3Info) {
        MP3InfoBox->hide();
        TextMemo->resize(TextMemo->width(), Panel2->y() - TextMemo->y() - 8);
        return;
    }
    // The row is -1 when nothing is current. It is also checked against Tracks, which is indexed
    // below; on a miss the labels keep their former texts.
    const int i = TracksList->currentRow();
    if (i < 0 || static_cast<std::size_t>(i) >= Tracks.size())
        return;
    SetCaption(TrackNameLabel, Tracks.TrackTitles[i]);
    SetCaption(TrackNumberLabel, TrackNumberText(Tracks.TrackNumbers[i]));
    MP3Info1->Filename = TIni.AlbumDir + Tracks.TrackFileName(i);
    // A true result means there is no file data to show: these three labels are emptied, while
    // title and number stay.
    if (MP3Info1->Get()) {
        for (QLabel* label : {MPEGverLabel, FrequencyLabel, BitRateLabel})
            SetCaption(label, {});
        return;
    }
    SetCaption(MPEGverLabel, MpegVersionText(MP3Info1->MPEGver, MP3Info1->Layer));
    SetCaption(FrequencyLabel, FrequencyText(MP3Info1->Frequency));
    SetCaption(BitRateLabel, BitRateText(MP3Info1->BitRate));
}

} // namespace orbalon
