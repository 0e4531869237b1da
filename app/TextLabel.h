#pragma once

// A label that shows plain text, as every label of the window does. Assistive tools read what it
// shows at that moment, and nothing when it shows nothing: Qt's own label interface would read an
// empty label inside a group box by the box's caption. A text that looks like markup (a tag's
// title "<b>Live</b>") is shown as it stands. Change the text with setText, empty included:
// QLabel::clear tells assistive tools nothing.

#include <QLabel>

namespace orbalon {

class TextLabel : public QLabel {
    Q_OBJECT

public:
    TextLabel(const QString& text, QWidget* parent);
};

} // namespace orbalon
