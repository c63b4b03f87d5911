/*
 * Ties the spelling menu item, its stored setting and the suggestion menu to the editor's
 * misspelling marks. The item's state and the marks change together through apply(), whether the
 * user clicks or readSettings brings in the stored choice. Context menu requests pass through the
 * event filter: one on a misspelt word opens the suggestions, any other goes on to the editor.
 */
#include "shell/spelling.h"
#include "editor/memo.h"
#include "editor/spelling_marks.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/checkable_item.h"
#include "settings/ini_file.h"
#include "settings/settings_location.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

Spelling::Spelling(QWidget *owner, Memo &memo, QMenu &menu)
    : QObject(owner), m_memo(memo), m_marks(new SpellingMarks(memo)),
      m_item(checkableItem(menu, QStringLiteral("Проверка орфографии"), QStringLiteral("SpellingItem"))),
      m_menu(new QMenu(owner))
{
    m_menu->setObjectName(QStringLiteral("SpellingMenu"));
    apply(true);
    // triggered does not fire on setChecked, so apply() called from readSettings writes nothing
    // back. The choice is applied before it is written and holds for this run even if the write
    // fails.
    connect(m_item, &QAction::triggered, this, [this](bool on) {
        apply(on);
        runGuarded([on] {
            IniFile ini(SettingsLocation::settingsPath());
            ini.writeInteger(QString::fromUtf16(Section), QString::fromUtf16(SpellingKey), on ? 1 : 0);
        });
    });
    // A mouse click's menu is asked for on the view's area, the menu key's on the editor.
    m_memo.installEventFilter(this);
    m_memo.viewport()->installEventFilter(this);
}

void Spelling::readSettings()
{
    try {
        const IniFile ini(SettingsLocation::settingsPath());
        apply(ini.readInteger(Section, SpellingKey, 1) != 0);
    } catch (const Failure &) {
        // It stays as it is.
    }
}

void Spelling::apply(bool on)
{
    m_marks->setOn(on);
    m_item->setChecked(on);
}

bool Spelling::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == &m_memo || watched == m_memo.viewport()) && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // The keyboard's menu key asks at the caret.
        QPoint at = menuEvent->pos();
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            // The event's own position need not be on the caret, so the point is worked out from
            // the caret's text position.
            const long caret = m_memo.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
            at = QPoint(static_cast<int>(m_memo.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret)),
                        static_cast<int>(m_memo.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret)));
        } else if (watched == &m_memo) {
            // The lookup needs a point within the view's area, while this event counts from the
            // editor's corner.
            at = m_memo.viewport()->mapFrom(&m_memo, at);
        }
        if (offerSuggestions(at, menuEvent->globalPos())) {
            // Stopping the event here keeps the editor from opening its own menu as well.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool Spelling::offerSuggestions(const QPoint &at, const QPoint &globalAt)
{
    // Gives -1 when the point is not close to any character.
    const long position = m_memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()),
                                               static_cast<long>(at.y()));
    const SpellingMarks::Word word = m_marks->misspeltAt(position);
    if (word.length == 0)
        return false;
    // Deletes the items of the previous word, and their connections with them.
    m_menu->clear();
    const QStringList suggestions = m_marks->suggestions(word.text);
    for (const QString &suggestion : suggestions) {
        QAction *item = m_menu->addAction(suggestion);
        // Word and suggestion are captured by copy, because the click comes after this method has
        // returned.
        connect(item, &QAction::triggered, this, [this, word, suggestion] {
            runGuarded([this, word, suggestion] {
                // The word is replaced only where it still stands.
                const QByteArray bytes = word.text.toUtf8();
                // The length is checked first because sliced() must not reach past the end: 5
                // bytes at 10 in a text now 12 long gives 15 > 12, and nothing is replaced.
                if (word.start + bytes.size() > m_memo.utf8View().size()
                    || m_memo.utf8View().sliced(word.start, bytes.size()) != QByteArrayView(bytes))
                    return;
                m_memo.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(word.start),
                                     static_cast<long>(word.start + word.length));
                m_memo.replaceSelection(suggestion);
            });
        });
    }
    if (suggestions.isEmpty())
        m_menu->addAction(QStringLiteral("Нет вариантов"))->setEnabled(false);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Добавить в словарь")), &QAction::triggered, this,
            [this, text = word.text] { m_marks->addWord(text); });
    // popup() returns at once, unlike exec().
    m_menu->popup(globalAt);
    return true;
}
