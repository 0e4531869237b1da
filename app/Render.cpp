// The view records of the session, shown: each part replaces what its controls show, in the
// order of the browsing chain.

#include "app/DM_Button.h"
#include "app/Main.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>

namespace orbalon {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Converted straight into the pixmaps' own format: the converted image owns its pixels, so the
// picture need not be copied first, and the pixmap takes them as they are.
QPixmap ToPixmap(const CoverPicture& picture) {
    const QImage view(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                      QImage::Format_RGB888);
    return QPixmap::fromImage(view.convertToFormat(QImage::Format_RGB32));
}

// Every entry unchecked, as the list is rebuilt. Each item is made apart from the list and then
// appended: one made with the list as its parent is looked for among all the rows before it is
// in them, which made a huge album's list quadratic.
void FillTrackList(QListWidget& list, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        auto* item = new QListWidgetItem(FromUtf8(line));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list.addItem(item);
    }
}

QStringList FromUtf8Lines(const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        texts.append(FromUtf8(line));
    return texts;
}

QString JoinLines(const std::vector<std::string>& lines) {
    return FromUtf8Lines(lines).join('\n');
}

void SetCaption(QLabel* label, const std::string& text) {
    label->setText(FromUtf8(text));
}

} // namespace

void TForm1::Render(const WindowView& view) {
    if (view.caption)
        setWindowTitle(FromUtf8(*view.caption));
    if (view.artists)
        RenderArtists(*view.artists);
    if (view.albums)
        RenderAlbums(*view.albums);
    if (view.album)
        RenderAlbum(*view.album);
    if (view.cover)
        RenderCover(*view.cover);
    if (view.lyrics) {
        TextMemo->setPlainText(JoinLines(view.lyrics->lines));
        TextMemo->setVisible(view.lyrics->visible);
    }
    if (view.info)
        RenderInfo(*view.info);
    if (view.selectQuietly) {
        const QSignalBlocker quiet(TracksList);
        TracksList->setCurrentRow(*view.selectQuietly);
    }
    if (view.position) {
        Label1->setText(FromUtf8(view.position->caption));
        Label1->setVisible(view.position->visible);
    }
    if (view.queue == QueueTimer::Run && !Timer1->isActive())
        Timer1->start();
    else if (view.queue == QueueTimer::Stop)
        Timer1->stop();
    if (view.continueAfter)
        FromHereTimer->start(*view.continueAfter);
    for (const std::string& error : view.errors)
        ShowMessageBox(error);
}

void TForm1::RenderArtists(const ArtistsPart& artists) {
    MainBox->addItems(FromUtf8Lines(artists.entries));
    if (!artists.entries.empty()) {
        MainBox->setCurrentIndex(0);
        return;
    }
    // Adding the first entry selects it and puts its text in the field: the sample name is taken
    // before.
    const QString sample = MainBox->currentText();
    MainBox->addItem(FromUtf8(artists.noArtistsEntry));
    MainBox->setCurrentIndex(-1);
    MainBox->setEditText(sample.isEmpty() ? FromUtf8(artists.sampleText) : sample);
}

void TForm1::RenderAlbums(const AlbumsPart& albums) {
    AlbumBox->clear();
    AlbumBox->addItems(FromUtf8Lines(albums.entries));
    for (TDM_Button* button : {DM_Button1, DM_Button2, DM_Button3})
        button->setVisible(albums.mediaButtons);
    AlbumBox->setCurrentIndex(AlbumBox->count() > 0 ? 0 : -1);
    if (AlbumBox->count() == 0)
        AlbumBox->clearEditText();
}

// The year and the list, its first entry selected; the picture shows nothing of the album before
// until this one's cover comes.
void TForm1::RenderAlbum(const AlbumPart& album) {
    AlbumImage->clear();
    YearLabel->setText(FromUtf8(album.yearCaption));
    const QSignalBlocker quiet(TracksList);
    TracksList->clear();
    FillTrackList(*TracksList, album.lines);
    if (!album.lines.empty())
        TracksList->setCurrentRow(0);
}

// The cover stretched over the picture, or no picture and no frame.
void TForm1::RenderCover(const CoverPart& cover) {
    Bevel1->setVisible(cover.picture.has_value());
    if (cover.picture)
        AlbumImage->setPixmap(ToPixmap(*cover.picture));
    else
        AlbumImage->clear();
}

void TForm1::RenderInfo(const InfoPart& info) {
    if (info.panelOff) {
        MP3InfoBox->hide();
        TextMemo->resize(TextMemo->width(), Panel2->y() - TextMemo->y() - 8);
        return;
    }
    SetCaption(TrackNameLabel, info.title);
    SetCaption(TrackNumberLabel, info.number);
    if (info.keepFileData)
        return;
    SetCaption(MPEGverLabel, info.mpegVersion);
    SetCaption(FrequencyLabel, info.frequency);
    SetCaption(BitRateLabel, info.bitRate);
}

} // namespace orbalon
