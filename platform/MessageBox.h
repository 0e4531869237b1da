#pragma once

// The one way the program tells the user of a problem: a box with the text, one OK button and the
// application title as caption. The window installs the handler that shows it; tests install a
// recorder so that nothing ever waits for a click.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

constexpr const char* kApplicationTitle = "Гудон!";

using MessageBoxHandler = std::function<void(std::string_view text)>;

// Shows text through the installed handler, and returns once the user has closed the box. With no
// handler (before the window exists) the text goes to standard error.
void ShowMessageBox(std::string_view text);

// Installs handler (an empty one removes it) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Records every message shown while it lives instead of showing it.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<std::string> messages;

private:
    MessageBoxHandler previous_;
};

} // namespace orbalon
