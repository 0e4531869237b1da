/*
 * Opens the main window over a test folder and checks its geometry, its painted pixels and the
 * messages it raises. Each test calls OpenWindow first, because the helpers go through form and
 * probe, which are null until then. Pointer tests also show the window, then send movements to the
 * strip and read the outcome both from the probe's state and from a fresh picture of the window,
 * so that state and painting have to agree.
 */
#include "app/DM_Button.h"
#include "app/WindowFixture.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

QImage Picture(const char* name) {
    return QImage(QString::fromUtf8(ORBALON_SOURCE_DIR "/resources/") + QString::fromUtf8(name));
}

class SkinWindowTest : public testing_support::WindowTest {
protected:
    // Closed before it goes, as the user closes it: the chooser that had the focus lets it go
    // while the window is still whole.
    void TearDown() override {
        // A test that ends before opening a window leaves form null, and there is nothing to
        // close.
        if (form)
            form->close();
    }

    // The window as painted now, at a point given in strip coordinates.
    QRgb StripPixel(QPoint inStrip) {
        // grab() renders the window with its children into a pixmap, so a window lying over this
        // one does not alter the colours. The strip's own position turns strip coordinates into
        // window ones: with the strip at (253, 411), point (46, 6) is read at (299, 417). The
        // alpha byte is forced to opaque so that the result compares equal to qRgb() values.
        const QImage shot = form->grab().toImage();
        return shot.pixel(probe->ButtonsImage->pos() + inStrip) | 0xff000000u;
    }

    // As a real movement: the pointer is there, and the event goes to the strip.
    void MoveOverStrip(QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QCursor::setPos(probe->ButtonsImage->mapToGlobal(p));
        QMouseEvent move(QEvent::MouseMove, p, probe->ButtonsImage->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, keys);
        // sendEvent runs the handlers before it returns, so the caller can check state at once and
        // the event can live on the stack.
        QApplication::sendEvent(probe->ButtonsImage, &move);
    }
};

TEST_F(SkinWindowTest, LayoutIsInPlaceBeforeTheFirstShowing) {
    TForm1Probe& f = OpenWindow();
    EXPECT_EQ(f.ButtonsImage->x(), 253);
    EXPECT_EQ(f.TextMemo->x(), 253);
    EXPECT_EQ(f.DM_Button1->x(), 253);
    EXPECT_EQ(f.DM_Button2->x(), 368);
    EXPECT_EQ(f.DM_Button3->x(), 483);
    EXPECT_EQ(f.Panel2->x(), 485);
    EXPECT_EQ(f.Bevel1->geometry(), f.AlbumImage->geometry());
    EXPECT_EQ(f.TracksList->width(), 230);
}

TEST_F(SkinWindowTest, GrowingMovesTheBottomRowAndKeepsTheColumn) {
    TForm1Probe& f = OpenWindow();
    f.window.show();
    f.window.resize(571, 416);
    QApplication::processEvents();
    EXPECT_EQ(f.window.height(), 405) << "416 is refused";
    f.window.resize(571, 455);
    QApplication::processEvents();
    // The positions below follow from this height, so a different one ends the test here. The
    // strip's bottom is at 411 + 39 = 450, five pixels above the window's.
    ASSERT_EQ(f.window.height(), 455);
    EXPECT_EQ(f.ButtonsImage->geometry(), QRect(253, 411, 215, 39));
    EXPECT_EQ(f.Bevel1->geometry(), f.AlbumImage->geometry());
    EXPECT_EQ(f.DM_Button3->x(), 483);
    EXPECT_EQ(f.Panel2->pos(), QPoint(485, 411));
}

TEST_F(SkinWindowTest, HoveredButtonIsPaintedFromTheHighlightedPicture) {
    TForm1Probe& f = OpenWindow();
    f.window.show();
    const QImage plain = Picture("NormalButtons.png"), lit = Picture("OnButtons.png");
    // Both points lie in the same row, 30 pixels apart, inside neighbouring buttons 2 and 3.
    // Checking the neighbour proves that the highlight stays within one button.
    const QPoint ring2(46, 6), ring3(76, 6);
    MoveOverStrip({46, 18});
    EXPECT_EQ(f.HoverIndex, 2);
    EXPECT_EQ(f.StripHint, QString::fromUtf8("Выбранный"));
    EXPECT_EQ(StripPixel(ring2), lit.pixel(ring2));
    EXPECT_EQ(StripPixel(ring3), plain.pixel(ring3));
    MoveOverStrip({166, 18}, Qt::AltModifier);
    EXPECT_EQ(f.StripHint, QString::fromUtf8("Плавный стоп"));
    EXPECT_EQ(StripPixel(ring2), plain.pixel(ring2));
}

TEST_F(SkinWindowTest, CaptionBoxAppearsOnceThePointerHasRested) {
    TForm1Probe& f = OpenWindow();
    f.window.show();
    // With no step the clock stands still between readings, so the time at rest is exactly what
    // the test adds.
    clock.step = 0;
    const QPoint rest(166, 20);
    MoveOverStrip(rest);
    if (f.ButtonsImage->mapFromGlobal(QCursor::pos()) != rest)
        GTEST_SKIP() << "this platform does not place the pointer";
    f.ButtonsHintTimerTimer();
    EXPECT_FALSE(f.HintShown);
    // The clock counts in days: 1500 ms / 86,400,000 is about 0.0000174 of a day.
    clock.now += 1500 / kMsPerDay;
    f.ButtonsHintTimerTimer();
    ASSERT_TRUE(f.HintShown);
    // Above the pointer, clamped to the strip's top: yellow just right of the pointer.
    EXPECT_EQ(StripPixel(rest + QPoint(4, -8)), qRgb(255, 255, 0));
    MoveOverStrip(rest + QPoint(1, 0));
    EXPECT_FALSE(f.HintShown);
    EXPECT_NE(StripPixel(rest + QPoint(4, -8)), qRgb(255, 255, 0));
}

TEST_F(SkinWindowTest, MediaButtonReportsAMissingFolder) {
    TForm1Probe& f = OpenWindow();
    f.TIni.ArtistDir = program / "Нет";
    f.TIni.ImagesDir = "Слайды";
    // Drops whatever opening the window may have reported, so that the one message counted below
    // belongs to the click.
    boxes.messages.clear();
    QTest::mouseClick(f.DM_Button1, Qt::LeftButton);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0],
              "Папка с слайдами \"" + program / "Нет/Слайды" + "\" не обнаружена.");
}

} // namespace
} // namespace orbalon
