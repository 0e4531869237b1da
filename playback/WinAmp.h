#pragma once

// TWinAmpControl: the small component through which the program drives a running Winamp (or the
// player that stands in for it) with Winamp's published window messages. It never starts the
// player and never waits for it beyond one synchronous message. A window that leaves a message
// unanswered (a player that hangs, or went away) counts as gone from then on, until the next
// search: the rest of a command does not wait on it again. Found again while its socket still
// accepts, it gets no command until it has answered the position query.

#include "platform/WinAmpProtocol.h"
#include "platform/WindowMessages.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orbalon {

// The position is only shown, once a second: a player that does not answer it at once must not
// hold the window's thread for long. Commands wait the full kReplyTimeout.
inline constexpr std::chrono::milliseconds kPositionReplyTimeout{100};

class TWinAmpControl {
public:
    TWinAmpControl();
    // Closes the player when CloseWinAmpOnExit() is set (the window found last; no new search).
    ~TWinAmpControl();
    TWinAmpControl(const TWinAmpControl&) = delete;
    TWinAmpControl& operator=(const TWinAmpControl&) = delete;

    const std::string& WinAmpClassName() const { return winAmpClassName_; }
    void SetWinAmpClassName(std::string className) { winAmpClassName_ = std::move(className); }
    bool CloseWinAmpOnExit() const { return closeWinAmpOnExit_; }
    void SetCloseWinAmpOnExit(bool close) { closeWinAmpOnExit_ = close; }
    // Reads false always; any assignment shows what the component is.
    bool AboutComponent() const { return false; }
    void SetAboutComponent(bool);

    // Looks for the player's window by WinAmpClassName(); remembers it and sets FoundWinAmp.
    HWND GoFindWinAmp();
    // -1 without sending when no window was found or it has counted as gone since; otherwise the
    // player's result, 0 when the message went unanswered (the window then counts as gone).
    std::int32_t SendToWinAmp(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);

    // The player's replies to commands are not looked at.
    void PrevTrack();
    void Play();
    void Pause();
    void Stop();
    void NextTrack();
    void StopWithFadeout();
    void CloseWinAmp();
    void ClearPlayList();
    // Appends the file to the player's playlist as it is given, without quotes.
    void AddFileToPlayList(std::string_view fileName);
    // Playing position of the current track in milliseconds; -1 when nothing plays (or no
    // window was found), 0 when the window has gone. Waits at most kPositionReplyTimeout.
    std::int32_t GetPlayingTime();
    // True when the window the last search found is one that left a message unanswered and has
    // answered none since: a player that hangs, found again because its socket still accepts.
    bool FoundWinAmpHangs() const { return WinAmpWindow != 0 && WinAmpWindow == hungWindow_; }

    // True when the last GoFindWinAmp() found a window and no message to it has gone unanswered
    // since.
    bool FoundWinAmp = false;

private:
    std::int32_t Send(WinAmpRequest request, std::chrono::milliseconds timeout = kReplyTimeout);
    bool HoldsBackCommands();
    std::int32_t Command(WinAmpRequest request);
    std::int32_t SendWithin(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                            std::chrono::milliseconds timeout);

    std::string winAmpClassName_{kWinAmpClassName};
    bool closeWinAmpOnExit_ = false;
    HWND WinAmpWindow = 0;
    HWND hungWindow_ = 0;
};

} // namespace orbalon
