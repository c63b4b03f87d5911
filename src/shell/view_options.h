#pragma once
#include <QObject>

class Memo;
class QAction;
class QMenu;
class QWidget;

// "Подсветка HTML" and "Номера строк" in "Сервис": two checkable items that
// switch the editor's highlighting and line numbers, both on until the user
// switches them off. The choice is kept in the settings file, in a section of
// its own, as soon as it is made.
class ViewOptions : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t Section[] = u"VIEW";
    static constexpr char16_t HighlightingKey[] = u"HtmlHighlighting";
    static constexpr char16_t LineNumbersKey[] = u"LineNumbers";

    ViewOptions(QWidget *owner, Memo &memo, QMenu &menu);

    // Takes the kept choice; a settings file that cannot be read leaves both on
    // (the settings read at start-up reports it).
    void readSettings();


private:
    void apply(bool highlighting, bool lineNumbers);
    void keep(const QString &key, bool on);

    Memo &m_memo;
    QAction *m_highlighting;
    QAction *m_lineNumbers;
};
