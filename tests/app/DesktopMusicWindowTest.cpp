// A music folder as today's tools make it (tests/support/make-desktop-music.py), browsed in the
// window as a user browses it: every artist and every album picked in the choosers with the arrow
// key, every track in the track list. Under the desktop rules each album shows its tracks' titles
// in their order and their numbers, its year and its cover; under the classic rules only the
// artist with an albums folder has albums, its MP3 files alone, titled by their ID3v2.3 or ID3v1
// tags, and choosing any other artist leaves the view as it was.

#include "app/WindowFixture.h"
#include "catalogue/AlbumIndex.h"
#include "catalogue/TrackList.h"
#include "metadata/TrackInfoText.h"
#include "support/DesktopMusic.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <map>

using namespace orbalon;
using testing_support::ExpectedAlbum;
using testing_support::ExpectedTracks;
using testing_support::TempDir;
using testing_support::WindowTest;

namespace {

using MadeMusic = std::map<std::string, std::vector<ExpectedAlbum>>;
using testing_support::Texts;

// The controls' texts as UTF-8, which a failure prints readably.
std::string Text(const QString& text) {
    return text.toStdString();
}

Texts Entries(const QComboBox& box) {
    Texts entries;
    for (int i = 0; i < box.count(); ++i)
        entries.push_back(Text(box.itemText(i)));
    return entries;
}

Texts Lines(const QListWidget& list) {
    Texts lines;
    for (int i = 0; i < list.count(); ++i)
        lines.push_back(Text(list.item(i)->text()));
    return lines;
}

Texts LinesOf(const Texts& titles) {
    Texts lines;
    for (std::size_t i = 0; i < titles.size(); ++i)
        lines.push_back(TrackDisplayLine(i, titles[i]));
    return lines;
}

// The colour most of the picture's pixels share (to within JPEG's rounding), as their mean.
QColor DominantColour(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    struct Sum {
        long long r = 0, g = 0, b = 0, count = 0;
    };
    std::map<QRgb, Sum> buckets; // by the top three bits of each channel
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            Sum& sum = buckets[pixel & 0xe0e0e0];
            sum.r += qRed(pixel);
            sum.g += qGreen(pixel);
            sum.b += qBlue(pixel);
            ++sum.count;
        }
    }
    Sum most;
    for (const auto& [bucket, sum] : buckets)
        if (sum.count > most.count)
            most = sum;
    if (most.count == 0)
        return {};
    return QColor(static_cast<int>(most.r / most.count), static_cast<int>(most.g / most.count),
                  static_cast<int>(most.b / most.count));
}

bool SameColour(const QColor& shown, const QColor& painted) {
    constexpr int kJpegRounding = 24;
    return std::abs(shown.red() - painted.red()) <= kJpegRounding &&
           std::abs(shown.green() - painted.green()) <= kJpegRounding &&
           std::abs(shown.blue() - painted.blue()) <= kJpegRounding;
}

// What the album part of the window and its panels show, to tell whether a choice left them as
// they were.
struct AlbumView {
    Texts lines;
    Texts captions; // the year, the lyrics, the track's title, number and stream facts
    qint64 cover;
    bool operator==(const AlbumView&) const = default;
};

// Why the folder is not all the maker makes: it leaves out the artists of a tool that is missing,
// and a test of the whole folder skips, naming the tool.
std::string NotMadeWhole(const std::optional<MadeMusic>& made, const TempDir& music) {
    if (!made)
        return "make-desktop-music.py could not make the folder (python3 or ImageMagick's convert)";
    std::string missing;
    for (const std::string& tool : testing_support::MissingDesktopTools(music))
        missing += " " + tool;
    return missing.empty() ? "" : "make-desktop-music.py found these tools missing:" + missing;
}

class DesktopMusicWindow : public WindowTest {
protected:
    DesktopMusicWindow() : made(testing_support::MakeDesktopMusic(music)) {}
    void SetUp() override {
        if (const std::string notMade = NotMadeWhole(made, music); !notMade.empty())
            GTEST_SKIP() << notMade;
    }

    // The window of a program folder with this config.ini; the collection named for the run as
    // `orbalon DIR` names it, or left to the config.ini.
    TForm1Probe& OpenOver(const std::string& configIni, bool portable, bool collectionForRun) {
        program.write("config.ini", configIni);
        const std::string dir = program.path() + "/";
        TForm1Probe& f =
            OpenWindow({dir, dir, "mp3", collectionForRun ? Collection() : "", portable});
        Settle();
        return f;
    }
    // Picks the chooser's or the list's next (or previous) entry as the arrow key does, which
    // reaches the window as the user's pick, and waits for what it reads.
    void Pick(QWidget* control, Qt::Key key = Qt::Key_Down) {
        QTest::keyClick(control, key);
        Settle();
    }
    // With the reads on their threads, until the window has shown all they read.
    void Settle() { ASSERT_TRUE(probe->SettleReads()); }
    std::string Collection() const { return music / "music"; }

    Texts Artists() const {
        Texts artists;
        for (const auto& [artist, albums] : *made)
            artists.push_back(artist);
        return artists;
    }

    AlbumView Shown() const {
        const TForm1Probe& f = *probe;
        Texts captions;
        for (const QString& caption :
             {f.YearLabel->text(), f.TextMemo->toPlainText(), f.TrackNameLabel->text(),
              f.TrackNumberLabel->text(), f.MPEGverLabel->text(), f.FrequencyLabel->text(),
              f.BitRateLabel->text()})
            captions.push_back(Text(caption));
        return {Lines(*f.TracksList), captions, f.AlbumImage->pixmap().cacheKey()};
    }

    void ExpectAlbum(const ExpectedAlbum& album, const ExpectedTracks& tracks);
    void ExpectCover(const ExpectedAlbum& album);
    void ExpectEveryTrack(const ExpectedTracks& tracks);
    void ExpectEveryAlbumAsMade();

    TempDir music;
    std::optional<MadeMusic> made;
};

void DesktopMusicWindow::ExpectCover(const ExpectedAlbum& album) {
    const QPixmap cover = probe->AlbumImage->pixmap();
    ASSERT_EQ(cover.isNull(), album.coverColour.empty());
    EXPECT_EQ(probe->Bevel1->isHidden(), album.coverColour.empty());
    if (cover.isNull())
        return;
    const QColor shown = DominantColour(cover.toImage());
    EXPECT_TRUE(SameColour(shown, QColor(QString::fromStdString(album.coverColour))))
        << "shown " << Text(shown.name()) << ", painted " << album.coverColour;
}

// Each track as the user selects it in the list: its title and its number in the panel.
void DesktopMusicWindow::ExpectEveryTrack(const ExpectedTracks& tracks) {
    QListWidget* list = probe->TracksList;
    ASSERT_EQ(list->currentRow(), 0);
    for (std::size_t row = 0; row < tracks.numbers.size(); ++row) {
        SCOPED_TRACE(tracks.titles[row]);
        if (row > 0)
            Pick(list);
        ASSERT_EQ(list->currentRow(), static_cast<int>(row));
        EXPECT_EQ(Text(probe->TrackNameLabel->text()), tracks.titles[row]);
        EXPECT_EQ(Text(probe->TrackNumberLabel->text()), TrackNumberText(tracks.numbers[row]));
    }
}

void DesktopMusicWindow::ExpectAlbum(const ExpectedAlbum& album, const ExpectedTracks& tracks) {
    SCOPED_TRACE(album.shown);
    EXPECT_EQ(Text(probe->AlbumBox->currentText()), album.shown);
    EXPECT_EQ(Lines(*probe->TracksList), LinesOf(tracks.titles));
    const std::string year = album.year.empty() ? std::string(kNoYear) : album.year;
    EXPECT_EQ(Text(probe->YearLabel->text()), "Год выпуска: " + year);
    ExpectCover(album);
    ExpectEveryTrack(tracks);
}

void DesktopMusicWindow::ExpectEveryAlbumAsMade() {
    ASSERT_EQ(Entries(*probe->MainBox), Artists());
    bool first = true;
    for (const auto& [artist, albums] : *made) {
        SCOPED_TRACE(artist);
        if (!std::exchange(first, false))
            Pick(probe->MainBox);
        ASSERT_EQ(Text(probe->MainBox->currentText()), artist);
        Texts entries;
        for (const ExpectedAlbum& album : albums)
            entries.push_back(album.shown);
        ASSERT_EQ(Entries(*probe->AlbumBox), entries);
        for (std::size_t i = 0; i < albums.size(); ++i) {
            if (i > 0)
                Pick(probe->AlbumBox);
            ExpectAlbum(albums[i], {albums[i].numbers, albums[i].titles});
        }
    }
}

TEST_F(DesktopMusicWindow, TheDesktopRulesShowEveryAlbumOfBothLayoutsAsItsToolsMadeIt) {
    OpenOver("[Options]\nCLASSIC=0\n", true, true);
    ExpectEveryAlbumAsMade();
}

TEST_F(DesktopMusicWindow, TheDesktopRulesShowTheSameWithTheReadsOnTheirThreads) {
    readsInFlight = kMaxReadsInFlight;
    OpenOver("[Options]\nCLASSIC=0\n", true, true);
    ExpectEveryAlbumAsMade();
}

// The installed program's default: no CLASSIC and no MUSIC key, the collection in MAIN.
TEST_F(DesktopMusicWindow, TheInstalledProgramWithoutAlbumsFolderKeyShowsTheSame) {
    OpenOver("[Directories]\nMAIN=" + Collection() + "\n", false, false);
    ExpectEveryAlbumAsMade();
}

TEST_F(DesktopMusicWindow, TheClassicRulesShowTheAlbumsFolderArtistsMp3FilesAsBefore) {
    OpenOver("[Options]\nCLASSIC=1\n", true, true);
    ASSERT_EQ(Entries(*probe->MainBox), Artists());
    // The first artist has no albums: the controls keep their design-time texts.
    const AlbumView designed{{},
                             {"Год выпуска:", "TextMemo", "TrackNameLabel", "Номер записи: 10",
                              "MPEGverLabel", "FrequencyLabel", "BitRateLabel"},
                             QPixmap().cacheKey()};
    EXPECT_EQ(Shown(), designed);
    // Down the chooser and back up: an artist without albums leaves what the window showed.
    std::vector<std::string> down;
    for (const auto& [artist, albums] : *made)
        down.push_back(artist);
    std::vector<std::string> walk = down;
    walk.insert(walk.end(), down.rbegin() + 1, down.rend());
    for (std::size_t step = 0; step < walk.size(); ++step) {
        const std::string& artist = walk[step];
        SCOPED_TRACE(artist);
        const AlbumView before = Shown();
        if (step > 0)
            Pick(probe->MainBox, step < down.size() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(Text(probe->MainBox->currentText()), artist);
        std::vector<const ExpectedAlbum*> albums;
        Texts entries;
        for (const ExpectedAlbum& album : made->at(artist)) {
            if (album.classic) {
                albums.push_back(&album);
                entries.push_back(album.shown);
            }
        }
        ASSERT_EQ(Entries(*probe->AlbumBox), entries);
        if (albums.empty() && step > 0) {
            EXPECT_EQ(Shown(), before);
        }
        for (std::size_t i = 0; i < albums.size(); ++i) {
            if (i > 0)
                Pick(probe->AlbumBox);
            ExpectAlbum(*albums[i], *albums[i]->classic);
        }
    }
}

} // namespace
