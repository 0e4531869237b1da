/*
 * Checks TWinAmpControl and the delivery of a queue against windows that record what they are
 * sent. A control reaches a window only after GoFindWinAmp has found it, so the tests search
 * first, give a command and then compare the recorded messages. A message left unanswered clears
 * FoundWinAmp, and nothing more is sent until the next search; Deliver relies on this to know what
 * to hold back.
 */
#include "playback/WinAmp.h"

#include "WindowTestSupport.h"
#include "playback/QueueDelivery.h"
#include "support/Recorders.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace orbalon;
using namespace testing_support;
using namespace std::string_literals;

namespace {

// The order of the members matters: the directory is set up before the window and the control are
// made, and goes only after both are gone.
class WinAmpControl : public ::testing::Test {
protected:
    PrivateRuntimeDir runtime;
    RecordingWindow player;
    TWinAmpControl control;
};

// The fixture's window is already open here, but the control does not look for it by itself:
// before a search each call returns -1 and the window receives nothing.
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
        // In order: message, wParam, lParam, dwData and data. The buttons differ in wParam;
        // clearing the list is told by the 101 in lParam.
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
        // The window keeps all it has received, so growth by exactly one shows that a command
        // sends nothing besides its own message.
        const std::size_t before = player.received().size();
        (control.*c.command)();
        const auto received = player.received();
        ASSERT_EQ(received.size(), before + 1) << c.name;
        EXPECT_EQ(received.back(), c.sent) << c.name;
    }
}

TEST_F(WinAmpControl, GetPlayingTimeReturnsThePlayersReply) {
    control.GoFindWinAmp();
    // The reply is passed on unchanged, even -1, which is also the result when no player has been
    // found.
    for (const std::int32_t position : {65432, -1, 0}) {
        player.setReply(position);
        EXPECT_EQ(control.GetPlayingTime(), position);
    }
    EXPECT_EQ(player.received().back(), (WindowMessage{WM_USER, 0, 105, 0, ""}));
}

TEST_F(WinAmpControl, AddFileToPlayListSendsTheNameZeroTerminatedAndUnquoted) {
    // The space is there to show that the name is not put in quotes; the zero byte makes thirteen
    // bytes of the twelve.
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
    // The control does not notice the loss by itself: the next query still goes to the old handle
    // and gives 0, and only a search that fails brings back -1.
    player.destroy();
    EXPECT_EQ(control.GetPlayingTime(), 0); // the old handle names no window any more
    EXPECT_EQ(control.GoFindWinAmp(), 0u);
    EXPECT_FALSE(control.FoundWinAmp);
    EXPECT_EQ(control.GetPlayingTime(), -1);
}

TEST_F(WinAmpControl, AStaleSocketFileIsNoPlayer) {
    // The live window has to go first, or the search would find it instead of the socket file left
    // under its class name.
    player.destroy();
    MakeStaleSocketFile("Winamp v1.x");
    EXPECT_EQ(control.GoFindWinAmp(), 0u);
    EXPECT_FALSE(control.FoundWinAmp);
}

TEST_F(WinAmpControl, AnotherClassNameFindsAnotherWindow) {
    // Both windows are open at once, so only the class name decides which one is found.
    RecordingWindow other("Other player");
    control.SetWinAmpClassName("Other player");
    EXPECT_EQ(control.GoFindWinAmp(), other.handle());
    control.Play();
    // A count of one also shows that the search itself leaves no message.
    EXPECT_EQ(other.received().size(), 1u);
    EXPECT_TRUE(player.received().empty());
}

TEST_F(WinAmpControl, DestroyingClosesThePlayerOnlyWhenAsked) {
    const struct {
        bool closeOnExit;
        // Without a search the control has no window to close, so the wish alone sends nothing.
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
            // The inner scope ends the control while its window is still open, so that the window
            // can record what the destructor sends.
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
    // One message for each call: setting it to false shows one as well.
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_NE(boxes.messages[0].find("Winamp"), std::string::npos);
}

} // namespace

namespace {

TEST_F(WinAmpControl, AWindowThatLeavesAMessageUnansweredCountsAsGoneUntilItAnswers) {
    // Play uses up the one answer, so Stop is the first message left waiting.
    player.answerOnly(1);
    ASSERT_NE(control.GoFindWinAmp(), 0u);
    control.Play();
    EXPECT_TRUE(control.FoundWinAmp);
    control.Stop(); // left unanswered
    EXPECT_FALSE(control.FoundWinAmp);
    // The rest of the command does not wait on it again: nothing more is sent.
    control.NextTrack();
    EXPECT_EQ(control.SendToWinAmp(WM_USER, 0, 105), -1);
    EXPECT_EQ(control.GetPlayingTime(), -1);
    // Play and Stop: a message is recorded even when it is not answered.
    EXPECT_EQ(player.received().size(), 2u);

    // Found again (its socket still accepts), it is known to hang until it answers, and no
    // command waits on it again.
    ASSERT_NE(control.GoFindWinAmp(), 0u);
    EXPECT_TRUE(control.FoundWinAmpHangs());
    // A plain command, a file and a query are tried in turn. Each clears FoundWinAmp again, which
    // is why a new search comes before each of them.
    control.Pause();
    EXPECT_FALSE(control.FoundWinAmp);
    control.GoFindWinAmp();
    control.AddFileToPlayList("/a.mp3");
    EXPECT_FALSE(control.FoundWinAmp);
    EXPECT_EQ(player.received().size(), 2u);
    control.GoFindWinAmp();
    control.GetPlayingTime();
    EXPECT_FALSE(control.FoundWinAmp);
    control.GoFindWinAmp();
    EXPECT_TRUE(control.FoundWinAmpHangs());
    // With the limit lifted the window answers again. The search alone does not settle that; the
    // checks come after a query that could be answered.
    player.answerOnly(std::nullopt);
    control.GoFindWinAmp();
    control.GetPlayingTime();
    EXPECT_FALSE(control.FoundWinAmpHangs());
    EXPECT_TRUE(control.FoundWinAmp);
}

// One run against a player that answers only its first messages: what it received, and what is
// held for the next player.
TEST_F(WinAmpControl, AQueueRunStopsAtTheFirstUnansweredMessageAndHoldsTheRest) {
    // Clear, three files and play: five messages, in the order of the list all below.
    const QueueDelivery run{true, {"/a/1.mp3", "/a/2.mp3", "/a/3.mp3"}, true};
    const WindowMessage clear{WM_USER, 0, 101, 0, ""}, play{WM_COMMAND, 40045, 0, 0, ""};
    const auto added = [](const std::string& file) {
        return WindowMessage{WM_COPYDATA, 0, 0, 100, file + '\0'};
    };
    const std::vector<WindowMessage> all{clear, added("/a/1.mp3"), added("/a/2.mp3"),
                                         added("/a/3.mp3"), play};
    // The index is the number of messages answered. With 2 answered, the clear and 1.mp3 went
    // through and 2.mp3 was sent in vain, so 2.mp3 is held along with 3.mp3 and the play. With 5
    // nothing is held.
    const std::optional<QueueDelivery> held[] = {
        run,
        QueueDelivery{false, {"/a/1.mp3", "/a/2.mp3", "/a/3.mp3"}, true},
        QueueDelivery{false, {"/a/2.mp3", "/a/3.mp3"}, true},
        QueueDelivery{false, {"/a/3.mp3"}, true},
        QueueDelivery{false, {}, true},
        std::nullopt,
    };
    player.destroy(); // one window of the class at a time
    for (std::size_t answered = 0; answered < std::size(held); ++answered) {
        SCOPED_TRACE(answered);
        RecordingWindow window;
        window.answerOnly(answered);
        // A control of its own: the new window may have the handle of the one before, which
        // this control would know to hang.
        TWinAmpControl sender;
        ASSERT_NE(sender.GoFindWinAmp(), 0u);
        EXPECT_EQ(Deliver(sender, run), held[answered]);
        // The message that got no answer was received too, hence one more than answered: 3 for 2.
        // With all five answered there is no sixth, so the count stops at the size of the list.
        const std::size_t sent = std::min(answered + 1, all.size());
        EXPECT_EQ(window.received(), std::vector(all.begin(), all.begin() + sent));
    }
}

TEST(QueueDelivery, FixesTheFileNamesOfTheRunWhenItStarts) {
    // Track 1 is in the middle, so that leaving it out shows the others keep the order of the run,
    // 2 before 0.
    const QueueRun run{true, {2, 1, 0}, false};
    const auto path = [](int track) -> std::optional<std::string> {
        if (track == 1)
            return std::nullopt; // no name for it: left out
        return "/album/" + std::to_string(track);
    };
    EXPECT_EQ(DeliveryOf(run, path), (QueueDelivery{true, {"/album/2", "/album/0"}, false}));
}

} // namespace
