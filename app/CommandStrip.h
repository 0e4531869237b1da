#pragma once

// The command strip's widget. It draws nothing and handles the pointer through the window; to
// assistive tools it is a tool bar named by its hint, holding the seven cells as push buttons:
// each named by its caption (the Alt captions while Alt is held), placed on its round button, with
// a press action that runs its command as a click without Alt does.

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace orbalon {

// What the cells ask of the window.
struct StripCellCommands {
    std::function<bool()> altHeld;
    std::function<void(int cell)> press; // cell 1-7
};

class CommandStrip : public QWidget {
    Q_OBJECT

public:
    CommandStrip(QWidget* parent, StripCellCommands commands);

    // Cell 1-7.
    QString CellCaption(int cell) const;
    QRect CellRect(int cell) const; // in strip coordinates
    void PressCell(int cell);
    // Tells assistive tools that the cells' names changed when the Alt state differs from the one
    // they last heard of. The window calls it after each key event.
    void AltStateSeen();

private:
    StripCellCommands commands_;
    bool announcedAlt_ = false;
};

} // namespace orbalon
