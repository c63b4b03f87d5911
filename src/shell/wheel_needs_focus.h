#pragma once
#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a control that does not have the
// keyboard focus (a combo box under the pointer would otherwise change, and
// run its command, at every notch while the user scrolls past it).
class WheelNeedsFocus : public QObject {
    Q_OBJECT
public:
    explicit WheelNeedsFocus(QWidget &control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_control;
};
