// The main window's shortcuts win over its focused control.
#pragma once
#include <QKeySequence>
#include <QObject>
#include <QSet>

class Memo;
class QComboBox;
class QWidget;

// An application event filter that claims the window's keys on
// QEvent::ShortcutOverride (otherwise a focused line edit would take Del and
// Ctrl+C). The address box keeps the keys that edit its text; keys typed while
// a popup is open (a drop-down list, a completer, a menu, the editor's
// completion list for Esc) belong to the popup, so an Esc meant for it never
// runs Exit; the menu bar keeps Esc while it has the keys.
class WindowShortcuts : public QObject {
public:
    WindowShortcuts(QWidget &window, Memo &memo, QComboBox &addressBox, QSet<QKeySequence> keys);
    ~WindowShortcuts() override;

    // Claims one more of the window's keys.
    void claim(const QKeySequence &keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leavesKeyToPopup(const QKeySequence &keys) const;
    bool claims(QObject *watched, const QKeySequence &keys) const;

    QWidget &m_window;
    Memo &m_memo;
    QComboBox &m_addressBox;
    QSet<QKeySequence> m_keys;
};
