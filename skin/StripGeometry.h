#pragma once

// Where the seven round buttons of the command strip sit, in strip coordinates (x from the strip's
// left edge, y from its top edge), and which command each one carries.

#include <cstdint>

namespace orbalon {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr int kStripButtonCount = 7;
// The area that receives the pointer.
inline constexpr Size kStripSize{215, 39};
// Both strip pictures; their last row is never shown.
inline constexpr Size kStripPictureSize{215, 40};

// Button 1-7: the square that answers the pointer, both ends included (21 x 21).
Rect ButtonHitRect(int button);
// Button 1-7: the columns and rows copied from a picture, right and bottom excluded. Button 7's
// reaches three columns past the picture; only the part inside the picture is ever copied.
Rect ButtonPaintRect(int button);
// The part of ButtonPaintRect inside the picture: what a copy really touches.
Rect ButtonCopyRect(int button);
// The button whose hit square holds the point; 0 for none.
int ButtonAt(std::int32_t x, std::int32_t y);

// What releasing the pointer over a button runs; the value is the button's number.
enum class StripCommand : std::uint8_t {
    None = 0,
    Previous = 1,   // SPeedButton6Click
    Selected = 2,   // PlayActionExecute
    WholeAlbum = 3, // SpeedButton2Click
    Checked = 4,    // SpeedButton3Click
    Pause = 5,      // SPeedButton4Click
    Stop = 6,       // SPeedButton5Click
    Next = 7,       // SPeedButton7Click
};

// The command of the button under a release at (x, y).
StripCommand StripCommandAt(std::int32_t x, std::int32_t y);

} // namespace orbalon
