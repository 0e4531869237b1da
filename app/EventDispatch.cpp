/*
 * Shows an escaped error's own text, or a fixed one when none is known.
 */
#include "app/EventDispatch.h"

#include "platform/MessageBox.h"

namespace orbalon {

void ShowEscapedError(const std::exception& error) {
    ShowMessageBox(error.what());
}

void ShowUnknownEscapedError() {
    ShowMessageBox("Unknown error.");
}

} // namespace orbalon
