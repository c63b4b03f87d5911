/*
 * Asks for a background colour or a font, applies the answer to the memo and remembers it as the
 * next dialog's starting value; a cancelled dialog changes nothing.
 */
#include "shell/editor_look.h"
#include "editor/memo.h"
#include "platform/seams.h"
#include <QWidget>

EditorLook::EditorLook(QWidget *owner, Memo &memo) : QObject(owner), m_owner(owner), m_memo(memo)
{
    // Only what the first font dialog opens with; the memo's own font is not touched here.
    m_lastFont.font = QFont(QStringLiteral("MS Sans Serif"), 8);
    m_lastFont.colour = owner->palette().color(QPalette::WindowText);
}

void EditorLook::chooseColour()
{
    const auto colour = seams().dialogs->askColour(m_owner, m_lastColour);
    if (!colour)
        return;
    m_lastColour = *colour;
    m_memo.setBackgroundColour(*colour);
}

void EditorLook::chooseFont()
{
    const auto choice = seams().dialogs->askFont(m_owner, m_lastFont);
    if (!choice)
        return;
    m_lastFont = *choice;
    m_memo.setEditorFont(choice->font);
    m_memo.setFontColour(choice->colour);
}
