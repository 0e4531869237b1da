// A collection copied from a Windows disk: every name in Windows-1251 bytes, beside an artist
// named in UTF-8.

#include "app/DM_Button.h"
#include "app/WindowFixture.h"
#include "support/Cp1251.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace orbalon;
using testing_support::Cp1251;
using testing_support::WindowTest;

namespace {

class WindowsNamedTree : public WindowTest {
protected:
    // Builds the tree before a test opens the window. Names are converted part by part, and the
    // ASCII around them is the same in both encodings.
    WindowsNamedTree() {
        const std::string albums = "mp3/" + Cp1251("Аа") + "/" + Cp1251("Альбомы") + "/";
        const std::string album = albums + Cp1251("Три") + "/";
        program.write(album + Cp1251("01 - Песня.mp3"), "");
        program.write(album + Cp1251("Тексты") + "/" + Cp1251("01 - Песня.txt"),
                      Cp1251("Слова песни"));
        // The title here is UTF-8 in capitals, while the folder is "Три" in Windows-1251 bytes.
        // The year is found only if both are compared as text and without regard to case.
        program.write(albums + "albums.txt", "ТРИ=1977\r\n");
        program.mkdir("mp3/" + Cp1251("Аа") + "/" + Cp1251("Клипы"));
        program.mkdir("mp3/Бб/Альбомы");
    }
};

} // namespace

TEST_F(WindowsNamedTree, ArtistsSortAsTheirTextAndTheAlbumOpens) {
    TForm1Probe& f = OpenWindow();
    ASSERT_EQ(f.MainBox->count(), 2);
    EXPECT_EQ(f.MainBox->itemText(0), "Аа");
    EXPECT_EQ(f.MainBox->itemText(1), "Бб");
    ASSERT_EQ(f.AlbumBox->count(), 1);
    EXPECT_EQ(f.AlbumBox->itemText(0), "Три");
    EXPECT_EQ(f.YearLabel->text(), "Год выпуска: 1977");
    ASSERT_EQ(f.TracksList->count(), 1);
    // The number loses its leading zero and the name its extension.
    EXPECT_EQ(f.TracksList->item(0)->text(), "1.     Песня");
    EXPECT_EQ(f.TextMemo->toPlainText(), "Слова песни");
    // isHidden() is asked because the window is never shown here, and isVisible() would be false
    // for any child.
    EXPECT_FALSE(f.DM_Button1->isHidden()); // the artist's clips folder is found
}
