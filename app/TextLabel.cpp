/*
 * Builds a plain-text label and registers, on construction, an accessible interface whose name
 * follows the text currently shown.
 */
#include "app/TextLabel.h"

#include "app/AccessibleFactory.h"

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
        // A name given through setAccessibleName wins over the shown text.
        const QString fixed = widget()->accessibleName();
        return fixed.isEmpty() ? static_cast<const QLabel*>(widget())->text() : fixed;
    }
};

} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    InstallAccessibleFactoryOnce<TextLabel, TextLabelAccessible>();
    // Set before the text, so that markup is not detected in it.
    setTextFormat(Qt::PlainText);
    setText(text);
}

} // namespace orbalon
