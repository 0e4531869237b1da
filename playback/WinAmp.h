#pragma once

// TWinAmpControl: the small component through which the program drives a running Winamp (or the
// player that stands in for it) with Winamp's published window messages. It never starts the
// player and never waits for it beyond one synchronous message.

#include "platform/WindowMessages.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orbalon {

inline constexpr std::string_view kDefaultWinAmpClassName = "Winamp v1.x";

// Winamp's commands and queries that the program sends, each one message.
enum class WinAmpRequest {
    PrevTrack,
    Play,
    Pause,
    Stop,
    NextTrack,
    StopWithFadeout,
    CloseWinAmp,
    GetPlayingTime,
    ClearPlayList,
};

struct WinAmpMessage {
    WinAmpRequest request;
    std::uint32_t msg;
    std::uint64_t wParam;
    std::int64_t lParam;
};

// Button commands go as WM_COMMAND with the button's number; queries as WM_USER with the query's
// number in lParam.
inline constexpr std::array<WinAmpMessage, 9> kWinAmpMessages{{
    {WinAmpRequest::PrevTrack, WM_COMMAND, 40044, 0},
    {WinAmpRequest::Play, WM_COMMAND, 40045, 0},
    {WinAmpRequest::Pause, WM_COMMAND, 40046, 0},
    {WinAmpRequest::Stop, WM_COMMAND, 40047, 0},
    {WinAmpRequest::NextTrack, WM_COMMAND, 40048, 0},
    {WinAmpRequest::StopWithFadeout, WM_COMMAND, 40147, 0},
    {WinAmpRequest::CloseWinAmp, WM_COMMAND, 40001, 0},
    {WinAmpRequest::GetPlayingTime, WM_USER, 0, 105},
    {WinAmpRequest::ClearPlayList, WM_USER, 0, 101},
}};

constexpr const WinAmpMessage& MessageOf(WinAmpRequest request) {
    return kWinAmpMessages[static_cast<std::size_t>(request)];
}

// WM_COPYDATA's dwData for "append this file to the playlist"; the data is the file name's
// UTF-8 bytes and a terminating zero byte.
inline constexpr std::uint64_t kAddFileDataKind = 100;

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

    std::string winAmpClassName_{kDefaultWinAmpClassName};
    bool closeWinAmpOnExit_ = false;
    HWND WinAmpWindow = 0;
};

} // namespace orbalon
