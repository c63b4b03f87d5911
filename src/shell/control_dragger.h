#pragma once
#include <QList>
#include <QObject>
#include <QPoint>

class QWidget;

// Lets the user move the given controls inside their window with the left
// mouse button; a control stays where it is dropped.
class ControlDragger : public QObject {
    Q_OBJECT
public:
    ControlDragger(QObject *parent, const QList<QWidget *> &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> m_controls;
    QWidget *m_dragged = nullptr;
    QPoint m_dragStart;
    QPoint m_dragOrigin;
};
