/*
 * Sends each message to the one view in place for the whole process, which is not owned here.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace orbalon {

namespace {

MessageBoxView*& ViewInPlace() {
    static MessageBoxView* view = nullptr;
    return view;
}

} // namespace

void ShowMessageBox(std::string_view text) {
    if (MessageBoxView* const view = ViewInPlace()) {
        view->Show(text);
        return;
    }
    // A string_view need not end in a zero byte, so its length goes along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

MessageBoxView* SetMessageBoxView(MessageBoxView* view) {
    return std::exchange(ViewInPlace(), view);
}

} // namespace orbalon
