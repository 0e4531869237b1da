// The album view: cover, year and the numbered, ordered track list of the chosen album.

#include "app/Main.h"
#include "catalogue/Cover.h"
#include "catalogue/TrackList.h"
#include "catalogue/TrackTags.h"
#include "metadata/ID3v1.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <functional>

namespace orbalon {

namespace {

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
void ShowCover(QLabel& image, QFrame& frame, const FolderListing& album,
               const std::string& folder) {
    const auto file = FindCoverFile(album, folder);
    const auto cover = file ? LoadCover(*file, image.width(), image.height()) : std::nullopt;
    if (cover) {
        image.setPixmap(ToPixmap(*cover));
        return;
    }
    image.clear();
    frame.hide();
}

} // namespace

void TForm1::AlbumBoxChange() {
    const int selected = SelectedAlbum(*AlbumBox);
    if (AlbumBox->count() == 0 || selected < 0 ||
        static_cast<std::size_t>(selected) >= AlbumFolders->size())
        return;
    Bevel1->show();
    const std::string& folder = (*AlbumFolders)[selected];
    TIni.AlbumDir = TIni.ArtistDir + "/" + TIni.MusicDir + "/" + folder + "/";
    // One listing of the album folder serves the cover and the tracks.
    const FolderListing album(TIni.AlbumDir);
    ShowCover(*AlbumImage, *Bevel1, album, folder);
    YearLabel->setText(QString::fromUtf8("Год выпуска: ") +
                       QString::fromStdString((*AlbumYears)[selected]));

    AlbumTagReader tags(*mp3Tag1);
    TrackList tracks = BuildTrackList(album, std::ref(tags));
    const auto lines = tracks.DisplayLines();
    *TrackFiles = std::move(tracks.TrackFiles);
    *TrackNumbers = std::move(tracks.TrackNumbers);
    *TrackTitles = std::move(tracks.TrackTitles);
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

} // namespace orbalon
