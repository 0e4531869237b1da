#include "platform/MessageBox.h"

#include <gtest/gtest.h>

using namespace orbalon;

TEST(MessageBox, RecordersNestAndRestoreTheHandlerBefore) {
    std::vector<std::string> shown;
    const MessageBoxHandler before =
        SetMessageBoxHandler([&](std::string_view text) { shown.emplace_back(text); });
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
    EXPECT_EQ(shown, std::vector<std::string>{"to the window"});
    SetMessageBoxHandler(before);
}

TEST(MessageBox, WithoutHandlerTheTextGoesToStandardError) {
    const MessageBoxHandler before = SetMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    ShowMessageBox("WinAmp не обнаружен!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WinAmp не обнаружен!\n");
    SetMessageBoxHandler(before);
    EXPECT_STREQ(kApplicationTitle, "Гудон!");
}
