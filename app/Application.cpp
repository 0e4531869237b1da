#include "app/Application.h"

#include "app/EventDispatch.h"
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QProxyStyle>

namespace orbalon {

namespace {

// The hint pause of the window: 1000 ms before a hint shows.
class HintPauseStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The application title goes to message boxes and the desktop entry only: Qt would append a
    // display name to every window caption, which comes from config.ini.
    setApplicationName("orbalon");
    // Task bars and Wayland compositors find the window's icon and name through its entry.
    setDesktopFileName("orbalon");
    setStyle(new HintPauseStyle);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void QtMessageBox::Show(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace orbalon
