#pragma once

// The captions of the strip's buttons, indexed by button number; entry 0 (no button) is empty.

#include <array>
#include <string_view>

namespace orbalon {

using StripCaptionTable = std::array<std::string_view, 8>;

// Without Alt.
extern const StripCaptionTable StripCaptions;
// With Alt held: the adding, fading and from-here forms of the commands.
extern const StripCaptionTable StripAltCaptions;

// The caption of button 0-7 for the Alt state; empty for any other number.
std::string_view StripCaption(int button, bool altHeld);

} // namespace orbalon
