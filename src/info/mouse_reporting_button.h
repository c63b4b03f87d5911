#pragma once
#include <QPushButton>

// A push button that reports every mouse button going down and coming up on
// it, whichever button it is. The release is reported after the button has
// handled it, so a click is delivered first.
class MouseReportingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
