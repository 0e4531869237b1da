// The catalogue's handlers: the artist chooser filled from the collection root; an artist's album
// index; the album view (cover, year and the numbered, ordered track list); and a track's lyrics
// from the album's lyrics folder or from texts.dat.

#include "app/DM_Button.h"
#include "app/Main.h"
#include "catalogue/AlbumReading.h"
#include "catalogue/FolderScan.h"
#include "catalogue/LyricsFiles.h"
#include "util/TextCodec.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>

namespace orbalon {

namespace {

// A folder name need not be UTF-8 (a collection copied from a Windows disk keeps its
// Windows-1251 names): each entry shows the decoded name and keeps the folder's own bytes, which
// the shown text cannot give back.
std::string ChosenArtistFolder(const QComboBox& box) {
    const int index = box.currentIndex();
    if (index >= 0 && box.currentText() == box.itemText(index)) {
        if (const QVariant folder = box.itemData(index); folder.isValid())
            return folder.toByteArray().toStdString();
    }
    return box.currentText().toStdString();
}

// The album whose entry the chooser shows; -1 when its text was edited into something else.
int SelectedAlbum(const QComboBox& box) {
    const int index = box.currentIndex();
    if (index < 0 || box.currentText() != box.itemText(index))
        return -1;
    return index;
}

QPixmap ToPixmap(const CoverPicture& picture) {
    const QImage view(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                      QImage::Format_RGB888);
    return QPixmap::fromImage(view.copy());
}

// Every entry unchecked, as the list is rebuilt.
void FillTrackList(QListWidget& list, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        auto* item = new QListWidgetItem(QString::fromStdString(line), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The album's cover stretched over the picture, or no picture and no frame.
void ShowCover(QLabel& image, QFrame& frame, const std::optional<CoverPicture>& cover) {
    if (cover) {
        image.setPixmap(ToPixmap(*cover));
        return;
    }
    image.clear();
    frame.hide();
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList joined;
    joined.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        joined.append(QString::fromStdString(line));
    return joined.join('\n');
}

} // namespace

void TForm1::FillArtists() {
    for (const auto& artist : SubFolders(CollectionRoot(Folders.ProgramDir, TIni.MainDir)))
        MainBox->addItem(QString::fromStdString(DecodeText(artist)),
                         QByteArray::fromStdString(artist));
}

void TForm1::MainBoxChange() {
    TIni.ArtistDir =
        CollectionRoot(Folders.ProgramDir, TIni.MainDir) + "/" + ChosenArtistFolder(*MainBox);
    Albums = BuildAlbumIndex(TIni.ArtistDir, TIni.MusicDir,
                             {TIni.VideoDir, TIni.ImagesDir, TIni.OthersDir});
    AlbumBox->clear();
    for (const auto& entry : Albums.ChooserEntries())
        AlbumBox->addItem(QString::fromStdString(entry));

    const bool media =
        MediaButtonsVisible(TIni.ArtistDir, TIni.VideoDir, TIni.ImagesDir, TIni.OthersDir);
    for (TDM_Button* button : {DM_Button1, DM_Button2, DM_Button3})
        button->setVisible(media);

    AlbumBox->setCurrentIndex(AlbumBox->count() > 0 ? 0 : -1);
    if (AlbumBox->count() == 0)
        AlbumBox->clearEditText();
    AlbumBoxChange();
    Timer2Timer();
}

void TForm1::AlbumBoxChange() {
    const int selected = SelectedAlbum(*AlbumBox);
    if (AlbumBox->count() == 0 || selected < 0 ||
        static_cast<std::size_t>(selected) >= Albums.AlbumFolders.size())
        return;
    Bevel1->show();
    const std::string& folder = Albums.AlbumFolders[selected];
    TIni.AlbumDir = AlbumsFolder(TIni.ArtistDir, TIni.MusicDir) + "/" + folder + "/";
    AlbumReading album = ReadAlbum(
        {TIni.AlbumDir, folder, TIni.TextsDir, AlbumImage->width(), AlbumImage->height()});
    ShowCover(*AlbumImage, *Bevel1, album.cover);
    YearLabel->setText(QString::fromUtf8("Год выпуска: ") +
                       QString::fromStdString(Albums.AlbumYears[selected]));
    Tracks = std::move(album.tracks);
    AlbumLyrics = std::move(album.lyrics);
    ShowTracks(album.lines);
}

void TForm1::ShowTracks(const std::vector<std::string>& lines) {
    {
        const QSignalBlocker quiet(TracksList);
        TracksList->clear();
        if (lines.empty())
            return;
        FillTrackList(*TracksList, lines);
        TracksList->setCurrentRow(0);
    }
    TracksListClick();
}

void TForm1::TracksListClick() {
    const int i = TracksList->currentRow();
    if (i < 0 || static_cast<std::size_t>(i) >= Tracks.size() || !AlbumLyrics)
        return;
    TextMemo->show();
    TextMemo->clear();
    const auto lyrics = LoadLyricsFile(
        *AlbumLyrics, LyricsFileCandidates(TIni.AlbumDir, TIni.TextsDir, Tracks.TrackFiles[i],
                                           Tracks.TrackNumbers[i]));
    if (lyrics)
        TextMemo->setPlainText(JoinLines(*lyrics));
    else if (!LookupLyrics(TracksList->item(i)->text().toStdString()))
        TextMemo->hide();
    ShowTrackInfo();
}

bool TForm1::LookupLyrics(const std::string& key) {
    const LyricsMatch match = Memo1Texts.LookupLyrics(key);
    if (!match.lines.empty())
        TextMemo->appendPlainText(JoinLines(match.lines));
    return match.matched;
}

} // namespace orbalon
