// The command strip under pointer events delivered as the windowing system delivers them: to the
// window, which passes them on to the strip, with the application's own event filter watching.

#include "app/WindowFixture.h"
#include "platform/WindowTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace orbalon {
namespace {

// Strip cells are 30 pixels apart, the first centred at 16; the middle row is at 19.
QPoint CellCentre(int cell) {
    // Cells count from 1, so cell 6 gives x = 16 + 30 * 5 = 166.
    return {16 + 30 * (cell - 1), 19};
}

class StripPointer : public testing_support::WindowTest {
protected:
    // Has to come before the pointer helpers: they send to windowHandle(), which is null until the
    // window has a native window.
    TForm1Probe& Shown() {
        TForm1Probe& f = OpenWindow();
        f.window.show();
        return f;
    }

    // Takes a point of the strip through global coordinates into the window's, since the event
    // goes to the QWindow and Qt itself then finds the widget under it. The strip's own
    // coordinates would land on another part of the window.
    void Send(QEvent::Type type, QPoint inStrip, Qt::MouseButton button,
              Qt::KeyboardModifiers keys) {
        const QPoint global = probe->ButtonsImage->mapToGlobal(inStrip);
        QCursor::setPos(global);
        // Qt's buttons() gives the state after the event: a press includes its own button, a
        // release no longer does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, form->mapFromGlobal(global), global, button, held, keys);
        QApplication::sendEvent(form->windowHandle(), &event);
    }
    void MoveTo(int cell, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Send(QEvent::MouseMove, CellCentre(cell), Qt::NoButton, keys);
    }
    // Moves first, as a real pointer reaches a cell before it presses there.
    void Click(int cell) {
        MoveTo(cell);
        Send(QEvent::MouseButtonPress, CellCentre(cell), Qt::LeftButton, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, CellCentre(cell), Qt::LeftButton, Qt::NoModifier);
    }
};

// Counts the matches instead of looking for one, so that a command sent on both press and release
// fails the test.
std::size_t CountOf(const std::vector<WindowMessage>& messages, std::uint64_t command) {
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [command](const WindowMessage& m) {
            return m.msg == WM_COMMAND && m.wParam == command;
        }));
}

TEST_F(StripPointer, AReleaseRunsTheCommandOnce) {
    testing_support::RecordingWindow player;
    player.setReply(1);
    ASSERT_TRUE(player.exists());
    Shown();
    struct Case {
        int cell;
        std::uint64_t command;
    } cases[] = {{1, 40044}, {5, 40046}, {6, 40047}, {7, 40048}};
    // The four codes differ, so what earlier clicks sent does not add to the count of a later one.
    for (const Case& c : cases) {
        Click(c.cell);
        EXPECT_EQ(CountOf(player.received(), c.command), 1u) << "cell " << c.cell;
    }
}

TEST_F(StripPointer, AltInTheMovementGivesTheAltCaption) {
    TForm1Probe& f = Shown();
    MoveTo(6, Qt::AltModifier);
    EXPECT_EQ(f.StripHint, QString::fromUtf8("Плавный стоп"));
    MoveTo(5, Qt::AltModifier);
    EXPECT_EQ(f.StripHint, QString::fromUtf8("Пауза"));
    // Back on cell 6 without Alt, the plain caption returns: the modifier is taken from each
    // movement and not remembered.
    MoveTo(6);
    EXPECT_EQ(f.StripHint, QString::fromUtf8("Стоп"));
}

} // namespace
} // namespace orbalon
