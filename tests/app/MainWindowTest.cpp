/*
 * Opens the main window over small collections in a temporary program folder and checks its
 * captions, geometry, colours, timers, accessible names, focus order and typing. Tests that need
 * files write them before calling OpenWindow, then read the controls of the form it returns. Timer
 * and mouse handlers are called directly, so no test waits for a real tick or a real pointer.
 * Message boxes are collected in the fixture's list, which shows whether the window complained
 * while it opened.
 */
#include "WindowFixture.h"
#include "app/DM_Button.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

using namespace orbalon;
using testing_support::TempDir;
using testing_support::WindowTest;

using MainWindow = WindowTest;

TEST_F(MainWindow, EmptyCollection) {
    TForm1Probe& f = OpenWindow();
    ASSERT_EQ(f.MainBox->count(), 1);
    EXPECT_EQ(f.MainBox->itemText(0), QString::fromUtf8("Исполнители не обнаружены!"));
    EXPECT_EQ(f.MainBox->currentIndex(), -1);
    EXPECT_FALSE(f.MainBox->currentText().isEmpty()); // the sample artist name stays
    EXPECT_EQ(f.AlbumBox->count(), 0);
    EXPECT_EQ(f.TracksList->count(), 0);
    EXPECT_TRUE(f.AlbumImage->pixmap().isNull());
    EXPECT_EQ(f.TextMemo->toPlainText(), "TextMemo");
    EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Музыкальная коллекция"));
    EXPECT_EQ(f.window.size(), QSize(571, 405));
    // The whole list is compared, so a second message box while opening would fail the test as
    // well.
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"WinAmp не обнаружен!"});
}

// Installed: the files come from the user's folder, the player from beside the executable.
TEST_F(MainWindow, ProgramFolderAndExecutableFolderServeTheirOwnFiles) {
    TempDir exe;
    // A one-line shell script, made executable below, stands in for the player beside the
    // executable.
    const std::string player = exe.write("orbalon-player", "#!/bin/sh\n");
    ::chmod(player.c_str(), 0755);
    exe.write("config.ini", "[Options]\nTITLE=beside the executable\n");
    // Both folders hold a config, and the title shows which one was read. The player path in this
    // one leads nowhere, so the window has to fall back to the player beside the executable.
    program.write("config.ini", "[Options]\nTITLE=in the program folder\n[Directories]\n"
                                "WINAMPRUN=/nowhere/player\n");
    // The entry is headed by the track's title, with the words between the "*" and "@" lines.
    // "Song" matches Song.mp3, so the lyrics box ends up with "Words".
    program.write("texts.dat", "Song\n*\nWords\n@\n");
    program.write("mine/Artist/Альбомы/Album/Song.mp3", "");
    // The collection folder is given relative to the program folder: "mine" leads to the artist
    // folder mine/Artist inside it.
    TForm1Probe& f = OpenWindow({program.path() + "/", exe.path() + "/", "mine", {}});
    EXPECT_EQ(f.window.windowTitle(), "in the program folder");
    EXPECT_EQ(f.TIni.WinAmpExe, player);
    EXPECT_EQ(f.TIni.ArtistDir, program.path() + "/mine/Artist");
    EXPECT_EQ(f.TextMemo->toPlainText(), "Words");
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(MainWindow, CaptionFromConfig) {
    // The section and key are in lower case and the lines end in CRLF, so this also checks that
    // case does not matter and that no carriage return reaches the title.
    program.write("config.ini", "[options]\r\ntitle=Гудон на даче\r\n");
    TForm1Probe& f = OpenWindow();
    EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Гудон на даче"));
}

TEST_F(MainWindow, ControlsSitWhereTheyBelong) {
    TForm1Probe& f = OpenWindow();
    struct Control {
        const char* name;
        QRect rect;
        bool visible;
        const char* fixedName; // only a picture has one, its hint
    } controls[] = {
        {"AlbumImage", {8, 169, 230, 230}, true, "Обложка альбома"},
        {"YearLabel", {253, 8, 201, 13}, true, ""},
        {"NormalBtnImage", {545, 80, 215, 40}, false, ""},
        {"ButtonsImage", {253, 361, 215, 39}, true, ""},
        {"OnBtnImage", {545, 32, 215, 40}, false, ""},
        {"Image3", {24, 224, 50, 50}, false, ""},
        {"Bevel1", {8, 169, 230, 230}, true, ""},
        {"TextMemo", {253, 64, 305, 196}, true, ""},
        {"TracksList", {8, 56, 230, 112}, true, ""},
        {"Panel2", {485, 361, 73, 33}, true, ""},
        {"Label1", {6, 6, 59, 19}, false, ""},
        {"MP3InfoBox", {253, 260, 305, 97}, true, ""},
        {"MainBox", {8, 8, 230, 21}, true, ""},
        {"AlbumBox", {8, 32, 230, 21}, true, ""},
        {"DM_Button1", {253, 32, 75, 25}, true, ""},
        {"DM_Button2", {368, 32, 75, 25}, true, ""},
        {"DM_Button3", {483, 32, 75, 25}, true, ""},
        {"Memo1", {536, 240, 49, 49}, false, ""},
    };
    // Controls are looked up by object name. The same name must be repeated as the accessible
    // description, while the accessible name stays empty except for the cover picture.
    for (const auto& c : controls) {
        auto* w = f.window.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        EXPECT_EQ(w->accessibleDescription(), c.name) << c.name;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(c.fixedName)) << c.name;
        // isHidden() tells whether the control itself was hidden. isVisible() would also depend on
        // whether the window has been shown, which this test does not do.
        EXPECT_EQ(!w->isHidden(), c.visible) << c.name;
    }
    EXPECT_EQ(f.TrackNumberLabel->text(), QString::fromUtf8("Номер записи: 10"));
    EXPECT_EQ(f.LayerLabel->text(), QString());
    EXPECT_EQ(f.Label1->text(), "00:00");
    EXPECT_FALSE(f.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.window.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(f.Panel2->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(f.TracksList->palette().color(QPalette::Base), QColor(166, 202, 240));
    EXPECT_EQ(f.TextMemo->palette().color(QPalette::Base), QColor(255, 251, 240));
    EXPECT_EQ(f.Timer1->interval(), 100);
    // This timer stands idle until something is queued for the player, while the other two run
    // from the start.
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer2->interval(), 1000);
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.ButtonsHintTimer->interval(), 400);
    EXPECT_TRUE(f.ButtonsHintTimer->isActive());
}

// What assistive tools read is what each control shows at that moment.
TEST_F(MainWindow, ControlsReadWhatTheyShow) {
    program.write("mp3/Ария/Альбомы/1985 - Первый/01 - Intro.mp3", "");
    // The folder's name becomes the caption of the first button, which is checked below.
    program.mkdir("mp3/Ария/Слайды");
    TForm1Probe& f = OpenWindow();
    // Asks Qt for the control's accessible interface, so the name goes the way an assistive tool
    // would get it and not straight from the widget's properties.
    const auto read = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
    };
    struct Control {
        QWidget* widget;
        const char* name;
    } controls[] = {
        {f.YearLabel, "Год выпуска: 1985"},
        {f.Label1, "Ария"},
        {f.TrackNameLabel, "Intro"},
        {f.TrackNumberLabel, "Запись №01"},
        // No frame in the file: nothing shown, and nothing read (not the box's caption).
        {f.MPEGverLabel, ""},
        {f.LayerLabel, ""},
        {f.MP3InfoBox, "Информация о файле"},
        {f.MainBox, "Ария"},
        {f.AlbumBox, "Первый"},
        {f.DM_Button1, "Слайды"},
        {f.AlbumImage, "Обложка альбома"},
        {f.ButtonsImage, ""}, // no hint shown yet
    };
    for (const Control& c : controls)
        EXPECT_EQ(read(c.widget), c.name) << c.widget->objectName().toStdString();
    // The strip is named by its hint: the caption of the cell under the pointer.
    f.ButtonsImageMouseMove(Qt::NoModifier, 130, 19);
    // The cells repeat every 30 pixels and the fifth button's square starts at 30 * 4 + 6 = 126,
    // so x = 130 falls on the pause button.
    EXPECT_EQ(read(f.ButtonsImage), "Пауза");
    // Only the text of the field changes here, no list entry is chosen. The tick that brings the
    // label up to date is then run by hand.
    f.MainBox->setEditText(QString::fromUtf8("Кино"));
    f.Timer2Timer();
    EXPECT_EQ(read(f.Label1), "Кино");
    EXPECT_EQ(read(f.MainBox), "Кино");
}

TEST_F(MainWindow, FocusOrder) {
    TForm1Probe& f = OpenWindow();
    // The controls that take the focus by Tab, walked once round the chain from the artist
    // chooser (a chooser's line edit and a text box's viewport sit in the chain behind them).
    const std::vector<QWidget*> expected = {f.MainBox,    f.AlbumBox,   f.TracksList, f.TextMemo,
                                            f.DM_Button1, f.DM_Button2, f.DM_Button3};
    std::vector<std::string> seen;
    QWidget* w = f.MainBox;
    // The focus chain is a ring, so the walk ends when it is back at the artist chooser. The body
    // runs before the test because the walk also starts there.
    do {
        if (std::find(expected.begin(), expected.end(), w) != expected.end())
            seen.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != f.MainBox);
    // Object names are compared instead of pointers so that a failure prints a readable order.
    std::vector<std::string> names;
    for (QWidget* e : expected)
        names.push_back(e->objectName().toStdString());
    EXPECT_EQ(seen, names);
}

namespace {

// Key presses that carry the text, one character at a time (QTest's own typing knows only ASCII).
void Type(QWidget* w, const char* utf8) {
    // The text goes out one UTF-16 unit at a time, which is one event per letter for Cyrillic. A
    // character outside the basic plane would be torn into two events.
    for (const QChar c : QString::fromUtf8(utf8))
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

TEST_F(MainWindow, TypingInTheArtistChooserFollowsEveryKeystroke) {
    program.mkdir("mp3/Ария/Альбомы/1985 - Первый");
    program.mkdir("mp3/Ария/Альбомы/1987 - Второй");
    program.mkdir("mp3/Кино/Альбомы/Группа крови");
    TForm1Probe& f = OpenWindow();
    f.window.show();
    f.MainBox->lineEdit()->clear();
    // A partial name names no artist: no completion stands in for it.
    Type(f.MainBox->lineEdit(), "Ар");
    EXPECT_EQ(f.MainBox->currentText(), QString::fromUtf8("Ар"));
    EXPECT_EQ(f.AlbumBox->count(), 0);
    Type(f.MainBox->lineEdit(), "ия");
    // The fourth letter completes "Ария", and the albums of that artist appear without Enter or a
    // choice from the list.
    EXPECT_EQ(f.AlbumBox->count(), 2);
    // The year in front of the folder name is left out of the list: "1985 - Первый" is shown as
    // "Первый".
    EXPECT_EQ(f.AlbumBox->itemText(0), QString::fromUtf8("Первый"));
}
