#pragma once

// TWinAmpControl: the small component through which the program drives a running Winamp (or the
// player that stands in for it) with Winamp's published window messages. It never starts the
// player and never waits for it beyond one synchronous message.

#include "platform/WinAmpProtocol.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orbalon {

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
    // -1 without sending when no window was found; otherwise the player's result, 0 when the
    // window has gone since.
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
    // window was found), 0 when the window has gone.
    std::int32_t GetPlayingTime();

    // True exactly when the last GoFindWinAmp() found a window.
    bool FoundWinAmp = false;

private:
    std::int32_t Send(WinAmpRequest request);

    std::string winAmpClassName_{kWinAmpClassName};
    bool closeWinAmpOnExit_ = false;
    HWND WinAmpWindow = 0;
};

} // namespace orbalon
