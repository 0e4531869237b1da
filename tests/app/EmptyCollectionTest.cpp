// A collection with no artist folder: the artist chooser lists its one notice, selects nothing
// and keeps the sample artist name in its field.

#include "WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <functional>

using namespace orbalon;
using testing_support::TempDir;
using testing_support::WindowTest;

using EmptyCollection = WindowTest;

TEST_F(EmptyCollection, TheChooserListsTheNoticeAndKeepsTheSampleName) {
    const struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
    } cases[] = {
        {"no collection root", [](const TempDir&) {}},
        {"an empty root", [](const TempDir& program) { program.mkdir("mp3"); }},
        {"plain files only", [](const TempDir& program) { program.write("mp3/readme.txt", "x"); }},
        {"hidden folders only",
         [](const TempDir& program) { program.mkdir("mp3/.Исполнитель/Альбомы"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(program / "mp3");
        c.make(program);
        TForm1Probe& f = OpenWindow();
        ASSERT_EQ(f.MainBox->count(), 1);
        EXPECT_EQ(f.MainBox->itemText(0), QString::fromUtf8("Исполнители не обнаружены!"));
        EXPECT_EQ(f.MainBox->currentIndex(), -1);
        EXPECT_EQ(f.MainBox->currentText(), QString::fromUtf8("Исполнитель"));
        EXPECT_EQ(f.MainBox->lineEdit()->text(), QString::fromUtf8("Исполнитель"));
    }
}

// With nothing to show, the lyrics box and the information panel show the controls' own names
// under the classic rules, as the original window did, and nothing under the desktop ones.
TEST_F(EmptyCollection, EmptyPanelsAreEmptyUnderTheDesktopRules) {
    const struct Case {
        const char* classic;
        QStringList texts; // lyrics, title, number, version, frequency, bit rate
    } cases[] = {
        {"1",
         {"TextMemo", "TrackNameLabel", "Номер записи: 10", "MPEGverLabel", "FrequencyLabel",
          "BitRateLabel"}},
        {"0", {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic);
        program.write("config.ini", std::string("[Options]\nCLASSIC=") + c.classic + "\n");
        TForm1Probe& f = OpenWindow();
        EXPECT_EQ((QStringList{f.TextMemo->toPlainText(), f.TrackNameLabel->text(),
                               f.TrackNumberLabel->text(), f.MPEGverLabel->text(),
                               f.FrequencyLabel->text(), f.BitRateLabel->text()}),
                  c.texts);
        EXPECT_FALSE(f.TextMemo->isHidden());
    }
}
