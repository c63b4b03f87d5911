#pragma once
#include <QObject>

class Memo;
class QAction;
class QMenu;
class QWidget;
class SpellingMarks;

// "Проверка орфографии" in "Сервис" (kept in [VIEW]): misspelt words outside
// the markup are underlined, and a right click on one of them offers the
// dictionaries' suggestions and "Добавить в словарь" instead of the tag menu.
class Spelling : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t Section[] = u"VIEW";
    static constexpr char16_t SpellingKey[] = u"Spelling";

    Spelling(QWidget *owner, Memo &memo, QMenu &menu);

    // Takes the kept choice (on unless switched off).
    void readSettings();

    SpellingMarks &marks() const { return *m_marks; }
    QAction *item() const { return m_item; }
    // The menu shown on a misspelt word.
    QMenu *suggestionMenu() const { return m_menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(bool on);
    bool offerSuggestions(const QPoint &at, const QPoint &globalAt);

    Memo &m_memo;
    SpellingMarks *m_marks;
    QAction *m_item;
    QMenu *m_menu;
};
