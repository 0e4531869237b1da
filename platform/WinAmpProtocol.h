#pragma once

// The player's published interface, written down once for both ends: the program that sends
// (playback/WinAmp) and the player that answers (player/PlayerCommands). The window class a
// sender looks for, the registry key an installed player records its folder in, and the
// commands and queries, each one message.

#include "platform/WindowProtocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbalon {

inline constexpr std::string_view kWinAmpClassName = "Winamp v1.x";
// Its default value is the folder the player is installed in.
inline constexpr std::string_view kWinAmpRegistryKey = "Software\\Winamp";
// The player's file name, which the program looks for in that folder.
inline constexpr std::string_view kPlayerFileName = "orbalon-player";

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
// number in lParam. In the order of WinAmpRequest, so that MessageOf is an index.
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

namespace winamp_protocol_checks {

constexpr bool TableFollowsRequestOrder() {
    for (std::size_t i = 0; i < kWinAmpMessages.size(); ++i)
        if (static_cast<std::size_t>(kWinAmpMessages[i].request) != i)
            return false;
    return true;
}

constexpr bool SameMessage(const WinAmpMessage& a, const WinAmpMessage& b) {
    return a.msg == b.msg && a.wParam == b.wParam && a.lParam == b.lParam;
}

// The receiving side tells requests apart by these three fields alone.
constexpr bool EachRequestHasAMessageOfItsOwn() {
    for (std::size_t i = 0; i < kWinAmpMessages.size(); ++i)
        for (std::size_t j = i + 1; j < kWinAmpMessages.size(); ++j)
            if (SameMessage(kWinAmpMessages[i], kWinAmpMessages[j]))
                return false;
    return true;
}

// A button carries its number in wParam alone, a query in lParam alone.
constexpr bool CommandsAndQueriesUseOneField() {
    for (const WinAmpMessage& m : kWinAmpMessages) {
        const bool button = m.msg == WM_COMMAND && m.lParam == 0;
        const bool query = m.msg == WM_USER && m.wParam == 0;
        if (!button && !query)
            return false;
    }
    return true;
}

} // namespace winamp_protocol_checks

static_assert(WM_COMMAND == 0x0111 && WM_USER == 0x0400 && WM_COPYDATA == 0x004A);
static_assert(winamp_protocol_checks::TableFollowsRequestOrder(),
              "MessageOf indexes kWinAmpMessages by request");
static_assert(winamp_protocol_checks::EachRequestHasAMessageOfItsOwn());
static_assert(winamp_protocol_checks::CommandsAndQueriesUseOneField());
static_assert(MessageOf(WinAmpRequest::PrevTrack).wParam == 40044 &&
              MessageOf(WinAmpRequest::StopWithFadeout).wParam == 40147 &&
              MessageOf(WinAmpRequest::CloseWinAmp).wParam == 40001 &&
              MessageOf(WinAmpRequest::GetPlayingTime).lParam == 105 &&
              MessageOf(WinAmpRequest::ClearPlayList).lParam == 101);
static_assert(kAddFileDataKind != kCommandLineDataKind,
              "the player tells an added file from a handed-over command line by dwData");

} // namespace orbalon
