// The track information panel of a real window: the texts its five labels show for the selected
// track's first frame header, and what assistive tools read from them.

#include "Mp3Builder.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QListWidget>
#include <QPlainTextEdit>
#include <array>
#include <string>

using namespace orbalon;
using metadata_fixtures::FrameHeader;
using testing_support::WindowTest;

namespace {

constexpr const char* kAlbum = "mp3/Артист/Альбомы/Альбом/";

// UTF-8, for readable failures.
using PanelTexts = std::array<std::string, 5>;

std::array<QLabel*, 5> PanelLabels(const TForm1Probe& f) {
    return {f.TrackNameLabel, f.TrackNumberLabel, f.MPEGverLabel, f.FrequencyLabel, f.BitRateLabel};
}

QString AccessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Each of the five labels as read(label) gives it.
template <typename Read> PanelTexts Panel(const TForm1Probe& f, Read read) {
    PanelTexts texts;
    const auto labels = PanelLabels(f);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = read(labels[i]).toStdString();
    return texts;
}

PanelTexts Shown(const TForm1Probe& f) {
    return Panel(f, [](const QLabel* label) { return label->text(); });
}

PanelTexts Read(const TForm1Probe& f) {
    return Panel(f, [](QLabel* label) { return AccessibleName(label); });
}

PanelTexts Texts(const char* title, const char* number, const char* version, const char* frequency,
                 const char* bitRate) {
    return {title, std::string("Запись №") + number, version, frequency, bitRate};
}

using TrackInfoPanel = WindowTest;

TEST_F(TrackInfoPanel, ShowsTheFirstFrameHeaderOfTheSelectedTrack) {
    struct Case {
        const char* file;
        std::string bytes;
        PanelTexts texts;
    };
    const std::string noFrame(64, '\0');
    const Case cases[] = {
        {"01 - Первая.mp3", FrameHeader(0xFB, 0x90),
         Texts("Первая", "01", "MPEG1 Layer3", "44,1 Кгц", "128кбит/с")},
        {"02 - Вторая.mp3", FrameHeader(0xFB, 0xE4),
         Texts("Вторая", "02", "MPEG1 Layer3", "48 Кгц", "320кбит/с")},
        {"03 - Третья.mp3", FrameHeader(0xFD, 0x98),
         Texts("Третья", "03", "MPEG1 Layer2", "32 Кгц", "160кбит/с")},
        {"04 - Без кадра.mp3", noFrame, Texts("Без кадра", "04", "", "", "")},
        {"05 - MPEG-2.mp3", FrameHeader(0xF3, 0x90),
         Texts("MPEG-2", "05", "MPEG2 Layer3", "22,05 Кгц", "80кбит/с")},
        {"06 - MPEG-2 Layer I.mp3", FrameHeader(0xF7, 0x98),
         Texts("MPEG-2 Layer I", "06", "MPEG2 Layer1", "16 Кгц", "144кбит/с")},
        // MPEG-2.5 shows as version 2, at the stream's own frequency: half the MPEG-2 one.
        {"07 - 11025.mp3", FrameHeader(0xE3, 0x90),
         Texts("11025", "07", "MPEG2 Layer3", "11,025 Кгц", "80кбит/с")},
        {"08 - 12000.mp3", FrameHeader(0xE3, 0x94),
         Texts("12000", "08", "MPEG2 Layer3", "12 Кгц", "80кбит/с")},
        {"09 - 8000.mp3", FrameHeader(0xE3, 0x98),
         Texts("8000", "09", "MPEG2 Layer3", "8 Кгц", "80кбит/с")},
    };
    for (const Case& c : cases)
        program.write(std::string(kAlbum) + c.file, c.bytes + std::string(400, '\0'));
    TForm1Probe& f = OpenWindow();
    ASSERT_EQ(f.TracksList->count(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < f.TracksList->count(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.file);
        f.TracksList->setCurrentRow(row); // the list's own signal runs the selection handling
        EXPECT_EQ(Shown(f), c.texts);
        EXPECT_EQ(Read(f), c.texts);
        // The sixth label never shows anything, and reads as empty, not as the box's caption.
        EXPECT_EQ(AccessibleName(f.LayerLabel), QString());
    }
}

TEST_F(TrackInfoPanel, OptionOffHidesThePanelAndGivesTheLyricsItsPlace) {
    program.write("config.ini", "[Options]\r\nSHOWMP3INFO=0\r\n");
    program.write(std::string(kAlbum) + "01 - Первая.mp3", FrameHeader(0xFB, 0x90));
    program.write(std::string(kAlbum) + "02 - Вторая.mp3", FrameHeader(0xF3, 0x90));
    TForm1Probe& f = OpenWindow();
    f.TracksList->setCurrentRow(1);
    EXPECT_TRUE(f.MP3InfoBox->isHidden());
    EXPECT_EQ(f.TextMemo->geometry().bottom() + 1, f.Panel2->y() - 8);
    // The labels keep the captions they were made with, and read them.
    const PanelTexts unchanged = {"TrackNameLabel", "Номер записи: 10", "MPEGverLabel",
                                  "FrequencyLabel", "BitRateLabel"};
    EXPECT_EQ(Shown(f), unchanged);
    EXPECT_EQ(Read(f), unchanged);
}

} // namespace
