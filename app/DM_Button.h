#pragma once

// A gradient push button: a face shaded from money green down to silver (to green while held
// down), a raised one-pixel edge, a bold caption that turns navy under the pointer and a dotted
// focus rectangle. It clicks on a left release over it after a left press on it, on Enter or Space
// released after being pressed while it has the focus, and on a double click. Assistive tools
// see a push button with its caption as name and a press action.

#include <QString>
#include <QWidget>

class QColor;
class QPainter;

namespace orbalon {

class TDM_Button : public QWidget {
    Q_OBJECT

public:
    explicit TDM_Button(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    // Clicks as the mouse or the keyboard would; the press action of assistive tools comes here.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool LooksDown() const;
    void PaintFace(QPainter& painter) const;
    void PaintEdge(QPainter& painter) const;
    void PaintCaption(QPainter& painter) const;
    void PaintFocus(QPainter& painter) const;
    void SetFlag(bool& flag, bool value);

    QString text_;
    bool hovered_ = false;
    bool mouseDown_ = false;   // left button pressed on the button and not yet released
    bool mouseInside_ = false; // while mouseDown_: the pointer is over the button
    bool keyDown_ = false;     // Enter or Space pressed while focused and not yet released
};

} // namespace orbalon
