// The artist chooser: filled from the collection root at start-up; choosing an artist rebuilds
// the album index and shows the first album.

#include "app/Main.h"
#include "app/ProgramDir.h"
#include "catalogue/AlbumIndex.h"
#include "catalogue/FolderScan.h"
#include "skin/DM_Button.h"
#include "util/TextCodec.h"

#include <QComboBox>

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

} // namespace

void TForm1::FillArtists() {
    for (const auto& artist : SubFolders(CollectionRoot(GetProgramDir(), TIni.MainDir)))
        MainBox->addItem(QString::fromStdString(DecodeText(artist)),
                         QByteArray::fromStdString(artist));
}

void TForm1::MainBoxChange() {
    TIni.ArtistDir =
        CollectionRoot(GetProgramDir(), TIni.MainDir) + "/" + ChosenArtistFolder(*MainBox);
    AlbumIndex index = BuildAlbumIndex(TIni.ArtistDir, TIni.MusicDir);
    AlbumBox->clear();
    for (const auto& entry : index.ChooserEntries())
        AlbumBox->addItem(QString::fromStdString(entry));
    *AlbumFolders = std::move(index.AlbumFolders);
    *AlbumYears = std::move(index.AlbumYears);
    *AlbumYearIndex = std::move(index.AlbumYearIndex);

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

} // namespace orbalon
