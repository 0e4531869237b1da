#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace orbalon {

namespace {

MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void ShowMessageBox(std::string_view text) {
    // A copy, so that a handler may replace itself while its box is open.
    if (const MessageBoxHandler handler = InstalledHandler()) {
        handler(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(
          SetMessageBoxHandler([this](std::string_view text) { messages.emplace_back(text); })) {}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHandler(std::move(previous_));
}

} // namespace orbalon
