#pragma once

// Every event handler runs through here: an error that escapes it is shown in a message box with
// its text, and the program goes on with the next event. Qt never sees an exception.

#include <exception>
#include <utility>

namespace orbalon {

void ShowEscapedError(const std::exception& error);
void ShowUnknownEscapedError();

template <typename Handler> void RunHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowEscapedError(error);
    } catch (...) {
        ShowUnknownEscapedError();
    }
}

} // namespace orbalon
