#include "WindowFixture.h"
#include "app/StartupTrace.h"
#include "playback/WinAmp.h"

#include <QComboBox>
#include <string>
#include <vector>

using namespace orbalon;
using testing_support::WindowTest;

namespace {

class StepRecorder {
public:
    StepRecorder() {
        SetStepTracerForTests([this](std::string_view s) { steps.emplace_back(s); });
    }
    ~StepRecorder() { SetStepTracerForTests({}); }
    std::vector<std::string> steps;
};

} // namespace

using Startup = WindowTest;

TEST_F(Startup, StepsRunInTheirOrderAndTheListsGoInTheirs) {
    StepRecorder recorder;
    OpenWindow();
    form.reset();
    const std::vector<std::string> expected = {
        "load texts.dat",      "seed random",       "hints",
        "panel colour",        "hover index",       "resize",
        "read config.ini",     "locate winamp",     "create lists",
        "fill artists",        "open first artist", "free AlbumFolders",
        "free TrackFiles",     "free TrackTitles",  "free TrackNumbers",
        "free AlbumYearIndex", "free AlbumYears"};
    EXPECT_EQ(recorder.steps, expected);
}

TEST_F(Startup, OptionKeyFromConfigOnFirstRunThenFromTheRegistry) {
    program.write("config.ini", "[Options]\nSHOWMP3INFO=0\nCLOSEWINAMPONEXIT=1\n");
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    EXPECT_TRUE(form->WinAmp->CloseWinAmpOnExit());
    form.reset();
    program.write("config.ini", "[Options]\nSHOWMP3INFO=1\n");
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    EXPECT_FALSE(form->WinAmp->CloseWinAmpOnExit());
}

TEST_F(Startup, DamagedRegistryFileKeepsTheConfigValuesAndIsLeftAlone) {
    const std::string reg = config.write("orbalon/HKCU.reg", "garbage\x01[");
    program.write("config.ini", "[Options]\nSHOWMP3INFO=0\n");
    EXPECT_FALSE(OpenWindow().TIni.ShowMP3Info);
    EXPECT_EQ(testing_support::ReadWholeFile(reg), "garbage\x01[");
}

TEST_F(Startup, ArtistsAreListedAndTheFirstIsOpened) {
    program.mkdir("mp3/Бета/Альбомы");
    program.mkdir("mp3/альфа/Альбомы");
    program.mkdir("mp3/.hidden");
    program.write("mp3/file.txt", "");
    TForm1& f = OpenWindow();
    ASSERT_EQ(f.MainBox->count(), 2);
    EXPECT_EQ(f.MainBox->itemText(0), QString::fromUtf8("альфа"));
    EXPECT_EQ(f.MainBox->itemText(1), QString::fromUtf8("Бета"));
    EXPECT_EQ(f.MainBox->currentIndex(), 0);
    EXPECT_EQ(f.TIni.ArtistDir, program.path() + "/mp3/альфа");
}
