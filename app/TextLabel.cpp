#include "app/TextLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orbalon {

namespace {

class TextLabelAccessible : public QAccessibleWidget {
public:
    explicit TextLabelAccessible(TextLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString fixed = widget()->accessibleName();
        return fixed.isEmpty() ? static_cast<const QLabel*>(widget())->text() : fixed;
    }
};

QAccessibleInterface* TextLabelAccessibleFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TextLabel*>(object))
        return new TextLabelAccessible(label);
    return nullptr;
}

} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(TextLabelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setTextFormat(Qt::PlainText);
    setText(text);
}

} // namespace orbalon
