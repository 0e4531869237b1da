/*
 * Gives assistive tools a tree for a strip that has no child widgets: a tool bar interface on top,
 * and below it button interfaces that hold just a pointer to the strip and a cell number.
 * Captions, places and presses go back through the strip, which asks the window's callbacks for
 * the Alt state and hands them the command. Cells are numbered from 1 while child indexes start at
 * 0, so crossing between the two shifts by one.
 */
#include "app/CommandStrip.h"

#include "app/AccessibleFactory.h"
#include "skin/StripCaptions.h"
#include "skin/StripGeometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>
#include <utility>

namespace orbalon {

namespace {

// One cell: an interface of no object of its own, owned by the strip's interface.
class StripCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StripCellAccessible(CommandStrip* strip, int cell) : strip_(strip), cell_(cell) {}

    // The pointer clears itself when the widget dies, while a tool may still hold the cell; text,
    // rect, state and doAction test this before they touch the strip.
    bool isValid() const override { return !strip_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(strip_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The caption is read afresh on each call, so the name follows the Alt key without anything
    // stored here.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? strip_->CellCaption(cell_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect place = strip_->CellRect(cell_);
        return {strip_->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !isValid() || !strip_->isVisible();
        state.disabled = !isValid() || !strip_->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two bases the action part lies at its own address, and the caller
        // takes the void pointer for exactly the type it asked for.
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid())
            strip_->PressCell(cell_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CommandStrip> strip_;
    int cell_;
};

// The strip: its own name and states are those of any widget (its hint is its accessible name);
// its children are the cells, made when first asked for.
class CommandStripAccessible : public QAccessibleWidget {
public:
    explicit CommandStripAccessible(CommandStrip* strip)
        : QAccessibleWidget(strip, QAccessible::ToolBar) {}
    // The cells belong to no QObject whose end would remove them from Qt's cache, so they are
    // deleted by id here.
    ~CommandStripAccessible() override {
        for (const QAccessible::Id id : cellIds_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return kStripButtonCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kStripButtonCount)
            return nullptr;
        // Qt gives out no id of 0, so 0 marks a cell not made yet. Child 2 becomes cell 3, and
        // later calls return that same interface.
        QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new StripCellAccessible(static_cast<CommandStrip*>(widget()), index + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* cell) const override {
        for (int i = 0; i < kStripButtonCount; ++i) {
            const QAccessible::Id id = cellIds_[static_cast<std::size_t>(i)];
            if (id != 0 && QAccessible::accessibleInterface(id) == cell)
                return i;
        }
        return -1;
    }

private:
    mutable std::array<QAccessible::Id, kStripButtonCount> cellIds_{};
};

} // namespace

CommandStrip::CommandStrip(QWidget* parent, StripCellCommands commands)
    : QWidget(parent), commands_(std::move(commands)) {
    InstallAccessibleFactoryOnce<CommandStrip, CommandStripAccessible>();
}

QString CommandStrip::CellCaption(int cell) const {
    const std::string_view caption = StripCaption(cell, commands_.altHeld());
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

QRect CommandStrip::CellRect(int cell) const {
    // The two-corner QRect also counts both ends: left 10 and right 29 give a width of 20.
    const Rect square = ButtonHitRect(cell); // both ends included
    return QRect(QPoint(square.left, square.top), QPoint(square.right, square.bottom));
}

void CommandStrip::PressCell(int cell) {
    commands_.press(cell);
}

void CommandStrip::AltStateSeen() {
    const bool alt = commands_.altHeld();
    // The exchange comes first, so the state is remembered even while no tool listens. A repeated
    // Alt press finds true against true and announces nothing.
    if (alt == std::exchange(announcedAlt_, alt) || !QAccessible::isActive())
        return;
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(this);
    for (int cell = 1; cell <= kStripButtonCount; ++cell) {
        // A cell with the same caption in both states keeps its name, so it sends no event.
        if (StripCaption(cell, true) == StripCaption(cell, false))
            continue;
        QAccessibleEvent renamed(strip->child(cell - 1), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

} // namespace orbalon
