#pragma once
#include <QObject>

class QComboBox;

// Reports the entries the user picks in a combo box: a click on an entry of
// the open list, Enter on the highlighted entry of the open list, or a step
// with the Up and Down keys while the list is closed. Text typed, completed
// or confirmed with Enter in the box, or left behind when the focus moves
// away, is never a pick (QComboBox::activated reports those too).
class ComboListPicks : public QObject {
    Q_OBJECT
public:
    explicit ComboListPicks(QComboBox &box);

signals:
    void picked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool listEvent(QEvent *event);
    bool boxKey(QEvent *event);
    void pick(int row);
    int stepFrom(int row, int step) const;

    QComboBox &m_box;
    bool m_pressedInList = false;
};
