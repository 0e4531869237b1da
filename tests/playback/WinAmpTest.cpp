#include "playback/WinAmp.h"

#include "WindowTestSupport.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <memory>

using namespace orbalon;
using namespace testing_support;
using namespace std::string_literals;

namespace {

class WinAmpControl : public ::testing::Test {
protected:
    PrivateRuntimeDir runtime;
    RecordingWindow player;
    TWinAmpControl control;
};

TEST_F(WinAmpControl, StartsWithTheDefaultClassAndNoWindow) {
    EXPECT_EQ(control.WinAmpClassName(), "Winamp v1.x");
    EXPECT_FALSE(control.CloseWinAmpOnExit());
    EXPECT_FALSE(control.FoundWinAmp);
    EXPECT_EQ(control.GetPlayingTime(), -1);
    EXPECT_EQ(control.SendToWinAmp(WM_USER, 0, 105), -1);
    EXPECT_TRUE(player.received().empty());
}

TEST_F(WinAmpControl, EachCommandSendsItsMessage) {
    const struct {
        const char* name;
        void (TWinAmpControl::*command)();
        WindowMessage sent;
    } cases[] = {
        {"PrevTrack", &TWinAmpControl::PrevTrack, {WM_COMMAND, 40044, 0, 0, ""}},
        {"Play", &TWinAmpControl::Play, {WM_COMMAND, 40045, 0, 0, ""}},
        {"Pause", &TWinAmpControl::Pause, {WM_COMMAND, 40046, 0, 0, ""}},
        {"Stop", &TWinAmpControl::Stop, {WM_COMMAND, 40047, 0, 0, ""}},
        {"NextTrack", &TWinAmpControl::NextTrack, {WM_COMMAND, 40048, 0, 0, ""}},
        {"StopWithFadeout", &TWinAmpControl::StopWithFadeout, {WM_COMMAND, 40147, 0, 0, ""}},
        {"CloseWinAmp", &TWinAmpControl::CloseWinAmp, {WM_COMMAND, 40001, 0, 0, ""}},
        {"ClearPlayList", &TWinAmpControl::ClearPlayList, {WM_USER, 0, 101, 0, ""}},
    };
    ASSERT_NE(control.GoFindWinAmp(), 0u);
    for (const auto& c : cases) {
        const std::size_t before = player.received().size();
        (control.*c.command)();
        const auto received = player.received();
        ASSERT_EQ(received.size(), before + 1) << c.name;
        EXPECT_EQ(received.back(), c.sent) << c.name;
    }
}

TEST_F(WinAmpControl, GetPlayingTimeReturnsThePlayersReply) {
    control.GoFindWinAmp();
    for (const std::int32_t position : {65432, -1, 0}) {
        player.setReply(position);
        EXPECT_EQ(control.GetPlayingTime(), position);
    }
    EXPECT_EQ(player.received().back(), (WindowMessage{WM_USER, 0, 105, 0, ""}));
}

TEST_F(WinAmpControl, AddFileToPlayListSendsTheNameZeroTerminatedAndUnquoted) {
    const std::string name = "/mp3/a b.mp3";
    ASSERT_EQ(name.size(), 12u);
    control.GoFindWinAmp();
    control.AddFileToPlayList(name);
    const auto received = player.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (WindowMessage{WM_COPYDATA, 0, 0, 100, name + '\0'}));
    EXPECT_EQ(received[0].data.size(), 13u);
}

TEST_F(WinAmpControl, FindingFollowsThePlayersWindow) {
    EXPECT_EQ(control.GoFindWinAmp(), player.handle());
    EXPECT_TRUE(control.FoundWinAmp);
    player.destroy();
    EXPECT_EQ(control.GetPlayingTime(), 0); // the old handle names no window any more
    EXPECT_EQ(control.GoFindWinAmp(), 0u);
    EXPECT_FALSE(control.FoundWinAmp);
    EXPECT_EQ(control.GetPlayingTime(), -1);
}

TEST_F(WinAmpControl, AStaleSocketFileIsNoPlayer) {
    player.destroy();
    MakeStaleSocketFile("Winamp v1.x");
    EXPECT_EQ(control.GoFindWinAmp(), 0u);
    EXPECT_FALSE(control.FoundWinAmp);
}

TEST_F(WinAmpControl, AnotherClassNameFindsAnotherWindow) {
    RecordingWindow other("Other player");
    control.SetWinAmpClassName("Other player");
    EXPECT_EQ(control.GoFindWinAmp(), other.handle());
    control.Play();
    EXPECT_EQ(other.received().size(), 1u);
    EXPECT_TRUE(player.received().empty());
}

TEST_F(WinAmpControl, DestroyingClosesThePlayerOnlyWhenAsked) {
    const struct {
        bool closeOnExit;
        bool searched;
        std::vector<WindowMessage> sent;
    } cases[] = {
        {true, true, {{WM_COMMAND, 40001, 0, 0, ""}}},
        {false, true, {}},
        {true, false, {}},
    };
    for (const auto& c : cases) {
        RecordingWindow window("Closing test");
        {
            TWinAmpControl doomed;
            doomed.SetWinAmpClassName("Closing test");
            doomed.SetCloseWinAmpOnExit(c.closeOnExit);
            if (c.searched)
                doomed.GoFindWinAmp();
        }
        EXPECT_EQ(window.received(), c.sent) << c.closeOnExit << c.searched;
    }
}

TEST_F(WinAmpControl, AboutComponentShowsAMessageAndStaysFalse) {
    const testing_support::MessageBoxRecorder boxes;
    control.SetAboutComponent(true);
    EXPECT_FALSE(control.AboutComponent());
    control.SetAboutComponent(false);
    EXPECT_FALSE(control.AboutComponent());
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_NE(boxes.messages[0].find("Winamp"), std::string::npos);
}

} // namespace
