#pragma once

// The accessible interface a widget class of the program gives assistive tools, put in place
// once for the whole application, the first time a widget of the class is made.

#include <QAccessible>
#include <QObject>
#include <QString>

namespace orbalon {

// Accessible is made from a Widget*; every object of another class is left to the next factory.
template <typename Widget, typename Accessible> void InstallAccessibleFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<Widget*>(object))
                return new Accessible(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace orbalon
