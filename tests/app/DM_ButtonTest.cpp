/*
 * Checks which input makes the button emit its click: a left press and release on it, Space,
 * Return or Enter, or an assistive tool's press action. Each test starts with a new button, shown
 * and focused, and a spy whose count starts at zero.
 */
#include "app/DM_Button.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

class DM_ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button.setText(QString::fromUtf8("Слайды"));
        // The size matters to the test that releases at (100, 40), which has to lie outside the
        // button.
        button.resize(75, 25);
        button.show();
        button.setFocus();
    }

    int Clicks() const { return static_cast<int>(clicks.count()); }

    TDM_Button button;
    // Declared after the button because members are built in that order and the spy connects to it
    // at once.
    QSignalSpy clicks{&button, &TDM_Button::clicked};
};

TEST_F(DM_ButtonTest, LeftReleaseAfterPressClicks) {
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(Clicks(), 0) << "not on the press";
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(DM_ButtonTest, RightButtonDoesNotClick) {
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(DM_ButtonTest, ReleaseOutsideDoesNotClick) {
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(DM_ButtonTest, ReleaseWithoutPressDoesNotClick) {
    QTest::mouseRelease(&button, Qt::LeftButton);
    // A key release alone must not click either, just like the mouse release before it.
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(DM_ButtonTest, SpaceAndEnterClickOnRelease) {
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tried.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // The spy keeps adding up, so each key needs a fresh count.
        clicks.clear();
        QTest::keyPress(&button, key);
        EXPECT_EQ(Clicks(), 0) << "not on the press of " << key;
        QTest::keyRelease(&button, key);
        EXPECT_EQ(Clicks(), 1) << key;
    }
}

TEST_F(DM_ButtonTest, OtherKeysDoNotClick) {
    QTest::keyClick(&button, Qt::Key_A);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(DM_ButtonTest, DoubleClickClicks) {
    QTest::mouseDClick(&button, Qt::LeftButton);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(DM_ButtonTest, TakesTabFocus) {
    // The policy is a set of flags; testing one bit also accepts policies that take focus by
    // click.
    EXPECT_TRUE(button.focusPolicy() & Qt::TabFocus);
}

TEST_F(DM_ButtonTest, AssistiveToolsSeeAPushButtonTheyCanPress) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    // Asserted, not expected, because the lines below dereference the pointer.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Слайды"));
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Clicks(), 1);
}

} // namespace
} // namespace orbalon
