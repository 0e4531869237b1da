#pragma once

// The window's size rule and its layout pass, as arithmetic over the controls' rectangles.

#include <cstdint>

namespace orbalon {

// The window keeps this client width whatever is proposed.
inline constexpr std::int32_t kFormClientWidth = 571;
// The frame's share of the window height on the platform the size rule was made for; the rule
// counts the client height plus this.
inline constexpr std::int32_t kFormFrameHeight = 27;
// A window this high or lower is refused.
inline constexpr std::int32_t kFormMaxRefusedHeight = 443;

// FormCanResize: replaces the proposed width with the current one; true when the proposed client
// height is taken (above 416).
bool FormCanResizeTo(std::int32_t currentWidth, std::int32_t& newWidth, std::int32_t newHeight);

struct ControlPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t Right() const { return left + width; }
    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

// The controls the layout pass reads and moves, in client coordinates.
struct FormLayout {
    ControlPlace AlbumImage, Bevel1, TracksList, MainBox, AlbumBox, ButtonsImage, MP3InfoBox,
        TextMemo, YearLabel, DM_Button1, DM_Button2, DM_Button3, Panel2;
};

// FormResize: frames the cover, lines the right-hand column up beside it and spreads the three
// media buttons across the lyrics box. Changes no vertical position; idempotent.
void LayOutForm(FormLayout& c);

} // namespace orbalon
