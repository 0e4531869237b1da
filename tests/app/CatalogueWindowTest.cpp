/*
 * Drives the main window over a small music folder written to disk and checks what its choosers,
 * track list, lyrics box and cover show. The folder has to be complete before OpenWindow, since
 * the tests expect the first album to be on view right after it. Choices in the artist and album
 * choosers are made by setting the index or text and then calling the change handler, while the
 * track list reacts to its own signal.
 */
#include "JpegFixture.h"
#include "app/DM_Button.h"
#include "app/WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <map>
#include <string>

using namespace orbalon;
using testing_support::WindowTest;

namespace {

QStringList Entries(const QComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

class CatalogueWindow : public WindowTest {
protected:
    // Two artists; the first has two albums, the earlier of them with a cover, lyrics in its
    // lyrics folder and in texts.dat.
    CatalogueWindow() {
        // The album chooser is expected to show this folder as "С кем ты?", without the year and
        // with a question mark the folder name lacks.
        const std::string album = "mp3/Ария/Альбомы/1985 - С кем ты/";
        // The track files are empty and so carry no tags; the titles expected below can come only
        // from the file names.
        program.write(album + "01 - Intro.mp3", "");
        program.write(album + "02 - Весна.mp3", "");
        program.write(album + "03 - Без слов.mp3", "");
        program.write(album + "folder.jpg",
                      catalogue_fixtures::MakeSolidJpeg(400, 400, {250, 0, 0}));
        // Only track 1 has a file here. Its CRLF must come out as a single line break in the
        // lyrics box.
        program.write(album + "Тексты/01.txt", "Первая\r\nвторая");
        program.write("mp3/Ария/Альбомы/Beta/Song.mp3", "");
        // The key is in lower case while the folder is "Beta", so finding the year 1990 also shows
        // that case does not matter.
        program.write("mp3/Ария/Альбомы/albums.txt", "beta=1990\r\n");
        program.mkdir("mp3/Ария/Клипы");
        // An artist whose albums folder is empty, for the test where the view has to stay.
        program.mkdir("mp3/Кино/Альбомы");
        // The title carries an exclamation mark that the file name "02 - Весна.mp3" lacks, yet the
        // lyrics must be found for it.
        program.write("texts.dat", "Весна!\n*\nКапель\n@\n");
    }
};

} // namespace

TEST_F(CatalogueWindow, StartShowsTheFirstAlbum) {
    TForm1Probe& f = OpenWindow();
    EXPECT_EQ(Entries(*f.MainBox), (QStringList{"Ария", "Кино"}));
    EXPECT_EQ(Entries(*f.AlbumBox), (QStringList{"С кем ты?", "Beta"}));
    EXPECT_EQ(f.YearLabel->text(), "Год выпуска: 1985");
    EXPECT_FALSE(f.AlbumImage->pixmap().isNull());
    // The cover is one solid red, so the exact pixel is unimportant as long as it lies inside the
    // picture; the tolerance of 6 allows for JPEG rounding.
    EXPECT_NEAR(f.AlbumImage->pixmap().toImage().pixelColor(100, 100).red(), 250, 6);
    EXPECT_FALSE(f.Bevel1->isHidden());
    EXPECT_EQ(Lines(*f.TracksList),
              (QStringList{"1.     Intro", "2.     Весна", "3.     Без слов"}));
    for (int i = 0; i < f.TracksList->count(); ++i)
        EXPECT_EQ(f.TracksList->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.TracksList->currentRow(), 0);
    EXPECT_EQ(f.TextMemo->toPlainText(), "Первая\nвторая");
    EXPECT_FALSE(f.DM_Button1->isHidden());
    EXPECT_EQ(f.TIni.AlbumDir, program.path() + "/mp3/Ария/Альбомы/1985 - С кем ты/");
}

TEST_F(CatalogueWindow, LyricsFromTextsDatOrNone) {
    TForm1Probe& f = OpenWindow();
    f.TracksList->setCurrentRow(1); // the list's own signal runs TracksListClick
    EXPECT_FALSE(f.TextMemo->isHidden());
    EXPECT_EQ(f.TextMemo->toPlainText(), "Капель");
    f.TracksList->setCurrentRow(2);
    EXPECT_TRUE(f.TextMemo->isHidden());
    // Going back to a track with lyrics checks that the box hidden for track 3 is shown again.
    f.TracksList->setCurrentRow(0);
    EXPECT_FALSE(f.TextMemo->isHidden());
}

TEST_F(CatalogueWindow, AnotherAlbumWithoutCover) {
    TForm1Probe& f = OpenWindow();
    f.AlbumBox->setCurrentIndex(1);
    // Stands in for the user's pick; the checks below depend on this call.
    f.AlbumBoxChange();
    EXPECT_EQ(f.YearLabel->text(), "Год выпуска: 1990");
    EXPECT_TRUE(f.AlbumImage->pixmap().isNull());
    EXPECT_TRUE(f.Bevel1->isHidden());
    // The file name has no number, so the 1 is the track's place in the list.
    EXPECT_EQ(Lines(*f.TracksList), QStringList{"1.     Song"});
}

TEST_F(CatalogueWindow, AnArtistWithoutAlbumsKeepsTheView) {
    TForm1Probe& f = OpenWindow();
    f.MainBox->setCurrentIndex(1);
    f.MainBoxChange();
    EXPECT_EQ(f.AlbumBox->count(), 0);
    // In QComboBox -1 means that no entry is current.
    EXPECT_EQ(f.AlbumBox->currentIndex(), -1);
    EXPECT_TRUE(f.DM_Button1->isHidden());
    EXPECT_EQ(Lines(*f.TracksList).size(), 3); // the view keeps what it showed
    EXPECT_FALSE(f.AlbumImage->pixmap().isNull());
}

TEST_F(CatalogueWindow, TypingAPartialNameEmptiesTheAlbumChooser) {
    TForm1Probe& f = OpenWindow();
    // The beginning of a name is not enough to select an artist, while the whole name in lower
    // case, tried next, is.
    f.MainBox->lineEdit()->setText("Ар");
    f.MainBoxChange();
    EXPECT_EQ(f.AlbumBox->count(), 0);
    f.MainBox->lineEdit()->setText("ария");
    f.MainBoxChange();
    EXPECT_EQ(f.AlbumBox->count(), 2);
}

TEST_F(CatalogueWindow, EditedAlbumTextLeavesTheViewUnchanged) {
    TForm1Probe& f = OpenWindow();
    f.AlbumBox->setCurrentIndex(1);
    f.AlbumBoxChange();
    // The view must stay on Beta, although the typed text begins the other album's title.
    f.AlbumBox->lineEdit()->setText("С к");
    f.AlbumBoxChange();
    EXPECT_EQ(Lines(*f.TracksList), QStringList{"1.     Song"});
}

TEST_F(CatalogueWindow, ArtistFoldersNamedInWindows1251OpenTheirAlbums) {
    // "Алиса" in Windows-1251, as a collection copied from a Windows disk names it, and a name
    // that is no text at all.
    const std::string folders[] = {"\xc0\xeb\xe8\xf1\xe0", "\xff\xfe\x80"};
    for (const std::string& folder : folders)
        program.write("mp3/" + folder + "/Альбомы/Первый/01 - Песня.mp3", "");
    TForm1Probe& f = OpenWindow();
    // The two artists of the fixture and the two added here; a folder whose name cannot be decoded
    // must still be listed.
    ASSERT_EQ(f.MainBox->count(), 4);
    EXPECT_GE(f.MainBox->findText(QString::fromUtf8("Алиса")), 0);
    std::map<std::string, QStringList> albumsOf;
    for (int i = 0; i < f.MainBox->count(); ++i) {
        f.MainBox->setCurrentIndex(i);
        f.MainBoxChange();
        // Keyed by the folder's path and not by the shown name, because the second folder has no
        // readable name to look up.
        albumsOf[f.TIni.ArtistDir] = Entries(*f.AlbumBox);
    }
    // The division binds first, so the folder's raw bytes are appended to the path unchanged.
    for (const std::string& folder : folders)
        EXPECT_EQ(albumsOf[program / "mp3/" + folder], QStringList{"Первый"});
}

// The usual layout of a Linux music folder: no albums folder, the albums right in the artist's.
TEST_F(WindowTest, EmptyMusicSettingReadsArtistAlbumTracks) {
    // MUSIC is present but empty, so the albums are looked for directly in the artist's folder.
    // The test builds on WindowTest to start without the two artists of CatalogueWindow.
    program.write("config.ini", "[Directories]\nMAIN=Music\nMUSIC=\n");
    program.write("Music/Ария/1985 - С кем ты/01 - Intro.mp3", "");
    program.write("Music/Ария/1985 - С кем ты/Тексты/01.txt", "Первая");
    program.write("Music/Ария/Beta/Song.mp3", "");
    // Lies beside the albums in this layout, and must not appear among them in the chooser.
    program.mkdir("Music/Ария/Клипы");
    TForm1Probe& f = OpenWindow();
    EXPECT_EQ(Entries(*f.MainBox), (QStringList{"Ария"}));
    EXPECT_EQ(Entries(*f.AlbumBox), (QStringList{"С кем ты?", "Beta"}));
    EXPECT_EQ(Lines(*f.TracksList), (QStringList{"1.     Intro"}));
    EXPECT_EQ(f.TextMemo->toPlainText(), "Первая");
    EXPECT_FALSE(f.DM_Button1->isHidden());
    EXPECT_EQ(f.TIni.AlbumDir, program.path() + "/Music/Ария/1985 - С кем ты/");
}
