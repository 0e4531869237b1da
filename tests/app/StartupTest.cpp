/*
 * Opens the window over folders filled with chosen files and checks what it has read, selected and
 * kept. The files are written before OpenWindow because the window is built inside that call.
 * Closing and reopening within one test keeps the folders, so the second start meets the settings
 * left by the first.
 */
#include "WindowFixture.h"
#include "playback/WinAmp.h"

#include <QComboBox>
#include <QToolTip>
#include <filesystem>
#include <string>
#include <vector>

using namespace orbalon;
using testing_support::WindowTest;

using Startup = WindowTest;

// Each start-up step, by what it leaves behind: the texts read, the hint colours, the panel's
// colour, the layout, config.ini's title, the player located, the artists listed and the first
// one opened with its first album and track.
TEST_F(Startup, EveryStepLeavesItsMark) {
    program.write("mp3/Ария/Альбомы/1985 - Первый/01 - Песня.mp3", "");
    // The title is the same as the track's name without number and extension, which is how its
    // text reaches TextMemo.
    program.write("texts.dat", "Песня\n*\nСлова песни\n@\n");
    program.write("config.ini", "[Options]\nTITLE=Моя коллекция\n");
    const std::string player = program.write("orbalon-player", "#!/bin/sh\n");
    // Gives the owner the right to execute the file, as a real player would have.
    std::filesystem::permissions(player, std::filesystem::perms::owner_all);
    TForm1Probe& f = OpenWindow();

    EXPECT_EQ(f.TextMemo->toPlainText(), QString::fromUtf8("Слова песни"));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    EXPECT_EQ(f.Panel2->palette().color(QPalette::Window),
              f.window.palette().color(QPalette::Window));
    EXPECT_EQ(f.ButtonsImage->x(), 253);
    EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Моя коллекция"));
    EXPECT_EQ(f.TIni.WinAmpExe, player);
    EXPECT_TRUE(boxes.messages.empty());
    ASSERT_EQ(f.MainBox->count(), 1);
    EXPECT_EQ(f.MainBox->currentIndex(), 0);
    EXPECT_EQ(f.AlbumBox->currentIndex(), 0);
    // The album folder is kept with a closing slash, unlike ArtistDir, which has none.
    EXPECT_EQ(f.TIni.AlbumDir, program / "mp3/Ария/Альбомы/1985 - Первый/");
    EXPECT_EQ(f.TracksList->currentRow(), 0);
    EXPECT_EQ(f.HoverIndex, 0);
}

TEST_F(Startup, OptionKeyFromConfigOnFirstRunThenFromTheRegistry) {
    program.write("config.ini", "[Options]\nSHOWMP3INFO=0\nCLOSEWINAMPONEXIT=1\n");
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    EXPECT_TRUE(probe->WinAmp.CloseWinAmpOnExit());
    CloseWindow();
    program.write("config.ini", "[Options]\nSHOWMP3INFO=1\n");
    // config.ini now says 1, yet the 0 of the first run still holds.
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    // This option does not outlive its line in config.ini: once the line is gone, the value is
    // false again.
    EXPECT_FALSE(probe->WinAmp.CloseWinAmpOnExit());
}

TEST_F(Startup, DamagedRegistryFileKeepsTheConfigValuesAndIsLeftAlone) {
    const std::string reg = config.write("orbalon/HKCU.reg", "garbage\x01[");
    program.write("config.ini", "[Options]\nSHOWMP3INFO=0\n");
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    // Compared byte for byte while the window is still open, so this covers the start and not the
    // closing.
    EXPECT_EQ(testing_support::ReadWholeFile(reg), "garbage\x01[");
}

TEST_F(Startup, ArtistsAreListedAndTheFirstIsOpened) {
    program.mkdir("mp3/Бета/Альбомы");
    program.mkdir("mp3/альфа/Альбомы");
    program.mkdir("mp3/.hidden");
    program.write("mp3/file.txt", "");
    TForm1Probe& f = OpenWindow();
    ASSERT_EQ(f.MainBox->count(), 2);
    // Case is ignored in the order: by code point the capital Б (U+0411) would come before the
    // small а (U+0430). The hidden folder and the plain file are left out.
    EXPECT_EQ(f.MainBox->itemText(0), QString::fromUtf8("альфа"));
    EXPECT_EQ(f.MainBox->itemText(1), QString::fromUtf8("Бета"));
    EXPECT_EQ(f.MainBox->currentIndex(), 0);
    EXPECT_EQ(f.TIni.ArtistDir, program.path() + "/mp3/альфа");
}
