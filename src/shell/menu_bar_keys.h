#pragma once
#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

// The menu bar by keyboard. F10 gives the bar the keyboard and opens its first
// menu; the arrows move between the titles, Down or Enter opens a menu and
// Enter runs an item of the bar itself. Esc in a menu of the bar, or on the
// bar, ends the visit in one step, and whatever ends it (an item run, a click
// elsewhere, F10 again) gives the keyboard back to the control that had it,
// the editor if none: the bar never keeps it with nothing chosen.
class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    MenuBarKeys(QMenuBar &bar, QWidget &editor);

    // F10: opens the first menu, or ends the visit of the bar.
    void toggle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchMenu(QMenu *menu);
    void visit();
    void leave();
    void endVisitIfOver();
    void giveKeyboardBack();
    void sendEscapeToBar();
    bool barHoldsKeys() const;

    QMenuBar &m_bar;
    QWidget &m_editor;
    QPointer<QWidget> m_returnTo;
    bool m_visiting = false;
};
