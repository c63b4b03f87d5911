#pragma once
#include <QObject>

class QComboBox;

// Reports what the user chooses in an editable combo box: an entry picked
// from the open list (a click on it, or Enter on the highlighted one), and the
// box's text confirmed with Enter while the list is closed. Up and Down with
// the list closed only step through the entries, showing each in the box;
// text typed or completed, or left behind when the focus moves away, is never
// chosen (QComboBox::activated reports all of those).
class ComboListPicks : public QObject {
    Q_OBJECT
public:
    explicit ComboListPicks(QComboBox &box);

signals:
    void picked(int index);
    void confirmed(); // Enter in the box, its list closed

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool listEvent(QEvent *event);
    bool boxKey(QEvent *event);
    void pick(int row);
    void showEntry(int row);
    int stepFrom(int row, int step) const;

    QComboBox &m_box;
    bool m_pressedInList = false;
};
