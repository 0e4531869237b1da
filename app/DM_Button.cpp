/*
 * Draws a push button by hand and turns mouse, keyboard and assistive presses into one clicked
 * signal. The input handlers set four flags (hovered, mouse down, mouse inside, key down), mostly
 * through SetFlag, which asks for a repaint on a change; painting then derives the look from those
 * flags. The ways of pressing all end in click(), so a listener can't tell them apart.
 */
#include "app/DM_Button.h"

#include "app/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace orbalon {

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QColor kSilver(192, 192, 192);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kShadow(0, 0, 0);
const QColor kCaption(0, 0, 0);
constexpr int kFocusInset = 3;

bool IsClickKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

class DM_ButtonAccessible : public QAccessibleWidget {
public:
    explicit DM_ButtonAccessible(TDM_Button* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        // A fixed accessible name wins; the caption steps in only when the base finds none.
        if (t == QAccessible::Name && own.isEmpty())
            return Button()->text();
        return own;
    }
    QStringList actionNames() const override {
        // The base's own actions, such as taking the focus, stay available, which is why doAction
        // passes unknown names back to it.
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TDM_Button* Button() const { return static_cast<TDM_Button*>(widget()); }
};

} // namespace

TDM_Button::TDM_Button(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactoryOnce<TDM_Button, DM_ButtonAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    QFont caption(QStringLiteral("Sans Serif"));
    caption.setPointSize(8);
    caption.setBold(true);
    setFont(caption);
}

void TDM_Button::setText(const QString& text) {
    text_ = text;
    update();
    // The caption is the name assistive tools read, unless a fixed one is set.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

QSize TDM_Button::sizeHint() const {
    return {75, 25};
}

void TDM_Button::click() {
    emit clicked();
}

// An unchanged flag costs no repaint, which matters for mouse moves that arrive in quick
// succession.
void TDM_Button::SetFlag(bool& flag, bool value) {
    if (flag == value)
        return;
    flag = value;
    update();
}

// Dragging the pointer off the button lifts it again, but a held key keeps it down wherever the
// pointer is.
bool TDM_Button::LooksDown() const {
    return (mouseDown_ && mouseInside_) || keyDown_;
}

void TDM_Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter);
    PaintEdge(painter);
    PaintCaption(painter);
    if (hasFocus())
        PaintFocus(painter);
}

void TDM_Button::PaintFace(QPainter& painter) const {
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, kMoneyGreen);
    face.setColorAt(1, LooksDown() ? kGreen : kSilver);
    painter.fillRect(rect(), face);
}

void TDM_Button::PaintEdge(QPainter& painter) const {
    const int right = width() - 1, bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    // The dark lines come second, so they own the top right and bottom left corners they share
    // with the light ones.
    painter.setPen(kShadow);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}

void TDM_Button::PaintCaption(QPainter& painter) const {
    painter.setPen(hovered_ ? kNavy : kCaption);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

void TDM_Button::PaintFocus(QPainter& painter) const {
    QPen dotted(kShadow);
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the extra
    // 1. At 75 by 25 the outline covers columns 3 to 71, leaving three free on both sides.
    painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
}

void TDM_Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Set before the button goes down, so the repaint below already sees the pointer inside.
    mouseInside_ = true;
    SetFlag(mouseDown_, true);
}

void TDM_Button::mouseMoveEvent(QMouseEvent* event) {
    if (mouseDown_)
        SetFlag(mouseInside_, rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TDM_Button::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press held here doesn't click; the second release of a double click is
    // such a one.
    if (event->button() != Qt::LeftButton || !mouseDown_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The button is up before the click goes out, so it doesn't stay drawn as held if a listener
    // opens a modal window.
    SetFlag(mouseDown_, false);
    if (rect().contains(event->position().toPoint()))
        click();
}

// Qt sends press, release, double click, release. The first release clicks and this event clicks
// again, so a double click gives two; mouseDown_ stays false, and the last release adds none.
void TDM_Button::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    click();
}

void TDM_Button::keyPressEvent(QKeyEvent* event) {
    if (!IsClickKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Repeats of a held key are swallowed here without effect.
    if (!event->isAutoRepeat())
        SetFlag(keyDown_, true);
}

void TDM_Button::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat can send releases too, and a key pressed in another control may come up here;
    // neither may click.
    if (!IsClickKey(event) || event->isAutoRepeat() || !keyDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    SetFlag(keyDown_, false);
    click();
}

void TDM_Button::focusOutEvent(QFocusEvent* event) {
    // Losing the focus cancels the press, so a later release can't click. The flag is set directly
    // because the base handler below repaints.
    keyDown_ = false;
    QWidget::focusOutEvent(event);
}

void TDM_Button::enterEvent(QEnterEvent* event) {
    SetFlag(hovered_, true);
    QWidget::enterEvent(event);
}

void TDM_Button::leaveEvent(QEvent* event) {
    SetFlag(hovered_, false);
    QWidget::leaveEvent(event);
}

} // namespace orbalon
