// Selecting a track: its lyrics from the album's lyrics folder or from texts.dat, then its
// file data.

#include "app/Main.h"
#include "catalogue/LyricsFiles.h"
#include "catalogue/LyricsLookup.h"

#include <QStringList>

namespace orbalon {

namespace {

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList joined;
    joined.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        joined.append(QString::fromStdString(line));
    return joined.join('\n');
}

} // namespace

void TForm1::TracksListClick() {
    const int i = TracksList->currentRow();
    // With no current row the index is -1, which must be ruled out before the cast to an unsigned
    // type. The same row indexes TrackNumbers below, so that list has to be as long as TrackFiles.
    if (i < 0 || static_cast<std::size_t>(i) >= TrackFiles->size())
        return;
    // Emptied before either source is tried, because LookupLyrics appends to what the memo holds.
    TextMemo->show();
    TextMemo->clear();
    // A lyrics file that loads wins even when it has no lines; texts.dat is then not consulted.
    const auto lyrics = LoadLyricsFile(
        LyricsFileCandidates(TIni.AlbumDir, TIni.TextsDir, (*TrackFiles)[i], (*TrackNumbers)[i]));
    if (lyrics)
        TextMemo->setPlainText(JoinLines(*lyrics));
    else if (!LookupLyrics(TracksList->item(i)->text().toStdString()))
        TextMemo->hide();
    ShowTrackInfo();
}

bool TForm1::LookupLyrics(const std::string& key) {
    const LyricsMatch match = Memo1Texts->LookupLyrics(key);
    if (!match.lines.empty())
        TextMemo->appendPlainText(JoinLines(match.lines));
    // A match without lines still returns true, so TracksListClick leaves the memo shown but
    // empty.
    return match.matched;
}

} // namespace orbalon
