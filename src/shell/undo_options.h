#pragma once
#include <QObject>

class Memo;
class QAction;
class QMenu;
class QWidget;

// "Многоуровневая отмена" in "Сервис", off until the user switches it on (kept
// in [VIEW]), and "Повторить" in "Правка", which redoes what Undo took back
// while it is on. Off, the single Undo stays, a second Undo redoing the first.
class UndoOptions : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t Section[] = u"VIEW";
    static constexpr char16_t MultiLevelKey[] = u"MultiLevelUndo";

    UndoOptions(QWidget *owner, Memo &memo, QMenu &editMenu, QMenu &serviceMenu);

    // Takes the kept choice; a settings file that cannot be read leaves it off.
    void readSettings();

    QAction *multiLevelItem() const { return m_multiLevel; }

private:
    void apply(bool on);

    Memo &m_memo;
    QAction *m_multiLevel;
    QAction *m_redo;
};
