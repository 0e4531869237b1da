#pragma once

// The one way the program tells the user of a problem: a box with the text, one OK button and the
// application title as caption. The window puts up its toolkit's box; tests put up a recorder, so
// that nothing ever waits for a click.

#include <string_view>

namespace orbalon {

constexpr const char* kApplicationTitle = "Гудон!";

// What shows the boxes.
class MessageBoxView {
public:
    virtual ~MessageBoxView() = default;
    // Returns once the user has closed the box.
    virtual void Show(std::string_view text) = 0;
};

// Shows text through the view in place, and returns once the user has closed the box. With none
// (before the window exists) the text goes to standard error.
void ShowMessageBox(std::string_view text);

// Puts view in place (nullptr removes it) and returns the one it replaces. The view must outlive
// its time in place.
MessageBoxView* SetMessageBoxView(MessageBoxView* view);

} // namespace orbalon
