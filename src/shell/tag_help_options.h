#pragma once
#include <QObject>

class Memo;
class QAction;
class QMenu;
class QWidget;
class TagHelp;

// The help with tags while typing, and its three switches in "Сервис":
// "Закрывать теги" (closing tags, and the partner renamed with its tag),
// "Подсвечивать парный тег" and "Подсказки тегов" (the completion list). All
// three are on until the user switches them off; the choice is kept in the
// settings file's section [VIEW] as soon as it is made.
class TagHelpOptions : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t Section[] = u"VIEW";
    static constexpr char16_t ClosingKey[] = u"CloseTags";
    static constexpr char16_t PairKey[] = u"MarkPairTag";
    static constexpr char16_t CompletionKey[] = u"TagHints";

    TagHelpOptions(QWidget *owner, Memo &memo, QMenu &menu);

    // Takes the kept choice; a settings file that cannot be read leaves all on.
    void readSettings();
    // Moves the caret into the partner of the tag at the caret.
    void jumpToPartner();

    TagHelp &help() const { return *m_help; }
    QAction *closingItem() const { return m_closing; }
    QAction *pairItem() const { return m_pair; }
    QAction *completionItem() const { return m_completion; }

private:
    void apply(bool closing, bool pair, bool completion);
    void keep(const char16_t *key, bool on);

    TagHelp *m_help;
    QAction *m_closing;
    QAction *m_pair;
    QAction *m_completion;
};
