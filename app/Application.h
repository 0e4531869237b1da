#pragma once

#include "platform/MessageBox.h"

#include <QApplication>

namespace orbalon {

// The application object: the title for message boxes, the toolkit settings of the window, and
// the last guard that keeps an escaping error out of Qt's event loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message box of the platform: modal, one OK button, the application title as caption.
class QtMessageBox final : public MessageBoxView {
public:
    void Show(std::string_view text) override;
};

// Hints appear after this pause; also the pause the strip's caption box waits for.
inline constexpr int kHintPauseMs = 1000;

} // namespace orbalon
