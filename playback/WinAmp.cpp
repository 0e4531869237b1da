#include "playback/WinAmp.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orbalon {

namespace {

constexpr std::string_view kAboutText =
    "TWinAmpControl: управление проигрывателем Winamp через его оконные сообщения "
    "(воспроизведение, пауза, остановка, переход по списку, добавление файлов, позиция).";

} // namespace

TWinAmpControl::TWinAmpControl() = default;

TWinAmpControl::~TWinAmpControl() {
    if (closeWinAmpOnExit_)
        CloseWinAmp();
}

void TWinAmpControl::SetAboutComponent(bool) {
    ShowMessageBox(kAboutText);
}

HWND TWinAmpControl::GoFindWinAmp() {
    WinAmpWindow = FindWindowA(winAmpClassName_);
    FoundWinAmp = WinAmpWindow != 0;
    return WinAmpWindow;
}

std::int32_t TWinAmpControl::SendToWinAmp(std::uint32_t msg, std::uint64_t wParam,
                                          std::int64_t lParam) {
    return SendWithin(msg, wParam, lParam, kReplyTimeout);
}

std::int32_t TWinAmpControl::SendWithin(std::uint32_t msg, std::uint64_t wParam,
                                        std::int64_t lParam, std::chrono::milliseconds timeout) {
    if (WinAmpWindow == 0)
        return -1;
    const auto result = SendMessageTimeout(WinAmpWindow, msg, wParam, lParam, timeout);
    if (!result) {
        hungWindow_ = std::exchange(WinAmpWindow, 0);
        FoundWinAmp = false;
    } else if (WinAmpWindow == hungWindow_) {
        hungWindow_ = 0;
    }
    return result.value_or(0);
}

std::int32_t TWinAmpControl::Send(WinAmpRequest request, std::chrono::milliseconds timeout) {
    const WinAmpMessage& message = MessageOf(request);
    return SendWithin(message.msg, message.wParam, message.lParam, timeout);
}

// Each command would wait the full reply timeout on a window that hangs; it gets none until it
// has answered the position query again, and the command counts as left unanswered.
bool TWinAmpControl::HoldsBackCommands() {
    if (!FoundWinAmpHangs())
        return false;
    WinAmpWindow = 0;
    FoundWinAmp = false;
    return true;
}

std::int32_t TWinAmpControl::Command(WinAmpRequest request) {
    return HoldsBackCommands() ? 0 : Send(request);
}

void TWinAmpControl::PrevTrack() {
    Command(WinAmpRequest::PrevTrack);
}
void TWinAmpControl::Play() {
    Command(WinAmpRequest::Play);
}
void TWinAmpControl::Pause() {
    Command(WinAmpRequest::Pause);
}
void TWinAmpControl::Stop() {
    Command(WinAmpRequest::Stop);
}
void TWinAmpControl::NextTrack() {
    Command(WinAmpRequest::NextTrack);
}
void TWinAmpControl::StopWithFadeout() {
    Command(WinAmpRequest::StopWithFadeout);
}
void TWinAmpControl::CloseWinAmp() {
    Command(WinAmpRequest::CloseWinAmp);
}
void TWinAmpControl::ClearPlayList() {
    Command(WinAmpRequest::ClearPlayList);
}
std::int32_t TWinAmpControl::GetPlayingTime() {
    return Send(WinAmpRequest::GetPlayingTime, kPositionReplyTimeout);
}

void TWinAmpControl::AddFileToPlayList(std::string_view fileName) {
    // The player reads up to the zero byte, so the record carries it.
    std::string zeroTerminated(fileName);
    zeroTerminated.push_back('\0');
    // A size beyond 32 bits stays beyond the record limit instead of wrapping round to a small one.
    const auto size = std::min<std::size_t>(zeroTerminated.size(), UINT32_MAX);
    const COPYDATASTRUCT record{kAddFileDataKind, static_cast<std::uint32_t>(size),
                                zeroTerminated.data()};
    if (!HoldsBackCommands())
        SendToWinAmp(WM_COPYDATA, 0, reinterpret_cast<std::int64_t>(&record));
}

} // namespace orbalon
