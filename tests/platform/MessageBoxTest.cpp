/*
 * Shows that ShowMessageBox sends a text to the view set last, that a recorder going out of scope
 * gives way to the one before it, and that without a view the text goes to standard error with a
 * line end.
 */
#include "platform/MessageBox.h"

#include "support/Recorders.h"

#include <gtest/gtest.h>

using namespace orbalon;
using testing_support::MessageBoxRecorder;

TEST(MessageBox, RecordersNestAndRestoreTheViewBefore) {
    MessageBoxRecorder window;
    {
        MessageBoxRecorder outer;
        ShowMessageBox("WinAmp не обнаружен!");
        {
            MessageBoxRecorder inner;
            ShowMessageBox("inner");
            EXPECT_EQ(inner.messages, std::vector<std::string>{"inner"});
        }
        ShowMessageBox("outer again");
        EXPECT_EQ(outer.messages,
                  (std::vector<std::string>{"WinAmp не обнаружен!", "outer again"}));
    }
    ShowMessageBox("to the window");
    EXPECT_EQ(window.messages, std::vector<std::string>{"to the window"});
}

TEST(MessageBox, WithoutViewTheTextGoesToStandardError) {
    // The view before is put back below, because the setting outlives this test.
    MessageBoxView* const before = SetMessageBoxView(nullptr);
    testing::internal::CaptureStderr();
    ShowMessageBox("WinAmp не обнаружен!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WinAmp не обнаружен!\n");
    SetMessageBoxView(before);
    EXPECT_STREQ(kApplicationTitle, "Гудон!");
}
