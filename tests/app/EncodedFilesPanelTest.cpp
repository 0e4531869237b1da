// The track information panel over files made by a real encoder: the low MPEG-2.5 rates, a
// variable-rate stream with its Xing header and a constant-rate one with its "Info" header.

#include "Mp3Fixture.h"
#include "app/WindowFixture.h"

#include <QLabel>
#include <QListWidget>
#include <filesystem>

using namespace orbalon;
using player_fixtures::MakeSineMp3;
using player_fixtures::SineMp3;
using testing_support::WindowTest;

namespace {

// Every sound in these tests lasts this long, and the variable-rate test also divides the file's
// size by it. Both uses must share one value, or the expected average rate comes out wrong.
constexpr double kSeconds = 4.0;

// The five texts are compared as one value. The braces in Panel() and in the expected tables fill
// them by position, so a change in the order of the fields has to be made there too.
struct PanelTexts {
    QString title, number, version, frequency, bitRate;
    bool operator==(const PanelTexts&) const = default;
};

// GoogleTest finds this through the namespace of PanelTexts and then prints quoted texts in a
// failure, so an empty label shows up as "".
void PrintTo(const PanelTexts& t, std::ostream* os) {
    for (const QString& text : {t.title, t.number, t.version, t.frequency, t.bitRate})
        *os << '"' << text.toStdString() << "\" ";
}

PanelTexts Panel(const TForm1Probe& f) {
    return {f.TrackNameLabel->text(), f.TrackNumberLabel->text(), f.MPEGverLabel->text(),
            f.FrequencyLabel->text(), f.BitRateLabel->text()};
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

class EncodedFilesPanel : public WindowTest {
protected:
    const std::string album = "mp3/Тест/Альбомы/Частоты/";

    // Returns the path that program.write gives back, which the variable-rate test needs to
    // measure the file on disk.
    std::string write(const std::string& name, const SineMp3& sine) {
        return program.write(album + name + ".mp3", MakeSineMp3(sine));
    }
};

} // namespace

TEST_F(EncodedFilesPanel, MpegTwoPointFiveShowsItsOwnFrequency) {
    write("01 - Восемь", {.seconds = kSeconds, .rate = 8000, .channels = 1, .kbps = 32});
    write("02 - Одиннадцать", {.seconds = kSeconds, .rate = 11025, .channels = 1, .kbps = 32});
    write("03 - Двенадцать", {.seconds = kSeconds, .rate = 12000, .channels = 1, .kbps = 32});
    write("04 - Двадцать два", {.seconds = kSeconds, .rate = 22050, .channels = 1, .kbps = 32});
    TForm1Probe& f = OpenWindow();
    // The first three rates belong to MPEG-2.5 and 22050 Hz to MPEG-2, yet the panel is expected
    // to name all four "MPEG2". The frequency is in kilohertz with a comma and no trailing zeros:
    // 22050 gives "22,05" and 8000 gives "8".
    const PanelTexts expected[] = {
        {Utf8("Восемь"), Utf8("Запись №01"), "MPEG2 Layer3", Utf8("8 Кгц"), Utf8("32кбит/с")},
        {Utf8("Одиннадцать"), Utf8("Запись №02"), "MPEG2 Layer3", Utf8("11,025 Кгц"),
         Utf8("32кбит/с")},
        {Utf8("Двенадцать"), Utf8("Запись №03"), "MPEG2 Layer3", Utf8("12 Кгц"), Utf8("32кбит/с")},
        {Utf8("Двадцать два"), Utf8("Запись №04"), "MPEG2 Layer3", Utf8("22,05 Кгц"),
         Utf8("32кбит/с")},
    };
    ASSERT_EQ(f.TracksList->count(), 4);
    for (int row = 0; row < 4; ++row) {
        f.TracksList->setCurrentRow(row);
        EXPECT_EQ(Panel(f), expected[row]) << "row " << row;
    }
}

TEST_F(EncodedFilesPanel, VariableRateShowsTheAverageConstantRateItsOwn) {
    const std::string vbr =
        write("01 - Переменный",
              {.seconds = kSeconds, .rate = 32000, .vbrQuality = 9, .xingHeader = true});
    write("02 - Постоянный", {.seconds = kSeconds, .kbps = 320, .xingHeader = true});
    TForm1Probe& f = OpenWindow();

    f.TracksList->setCurrentRow(0);
    const PanelTexts shown = Panel(f);
    EXPECT_EQ(shown.version, "MPEG1 Layer3");
    EXPECT_EQ(shown.frequency, Utf8("32 Кгц"));
    // The suffix has to be there before its six characters are cut off below, so a wrong one ends
    // the test here.
    ASSERT_TRUE(shown.bitRate.endsWith(Utf8("кбит/с"))) << shown.bitRate.toStdString();
    // The encoder pads the stream by a frame or two, so its average is a little under the
    // file's size over the sound's length.
    const double fileKbps =
        8.0 * static_cast<double>(std::filesystem::file_size(vbr)) / kSeconds / 1000.0;
    // A text that is not a whole number turns into 0 here and fails the comparison with the size.
    const int kbps = shown.bitRate.chopped(6).toInt();
    EXPECT_NEAR(kbps, fileKbps, fileKbps * 0.1);
    EXPECT_NE(kbps, 128) << "the header frame's own rate";

    f.TracksList->setCurrentRow(1);
    // With a constant rate the header must not disturb the figure: 320 goes in and 320 is shown.
    EXPECT_EQ(Panel(f), (PanelTexts{Utf8("Постоянный"), Utf8("Запись №02"), "MPEG1 Layer3",
                                    Utf8("44,1 Кгц"), Utf8("320кбит/с")}));
}
