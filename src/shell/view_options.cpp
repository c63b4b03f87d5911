/*
 * Ties two checkable menu items to the memo's HTML highlighting and line numbers. The constructor
 * turns both on, and readSettings() may then replace that with the kept choice. Both go through
 * apply(), which sets the memo and the check marks together. A click changes only its own switch
 * and then writes that one key.
 */
#include "shell/view_options.h"
#include "editor/memo.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/checkable_item.h"
#include "settings/ini_file.h"
#include "settings/settings_location.h"
#include <QAction>
#include <QMenu>

ViewOptions::ViewOptions(QWidget *owner, Memo &memo, QMenu &menu)
    : QObject(owner), m_memo(memo),
      m_highlighting(checkableItem(menu, QStringLiteral("Подсветка HTML"), QStringLiteral("HtmlHighlightingItem"))),
      m_lineNumbers(checkableItem(menu, QStringLiteral("Номера строк"), QStringLiteral("LineNumbersItem")))
{
    apply(true, true);
    // Connected to triggered, which setChecked() does not send, so apply() never writes to the
    // file.
    connectGuarded(m_highlighting, &QAction::triggered, this, [this](bool on) {
        m_memo.setHtmlHighlighting(on);
        keep(QString::fromUtf16(HighlightingKey), on);
    });
    connectGuarded(m_lineNumbers, &QAction::triggered, this, [this](bool on) {
        m_memo.setLineNumbers(on);
        keep(QString::fromUtf16(LineNumbersKey), on);
    });
}

void ViewOptions::readSettings()
{
    try {
        const IniFile ini(SettingsLocation::settingsPath());
        // Both values are read before apply() is entered; if either read throws a Failure, neither
        // switch changes.
        apply(ini.readInteger(Section, HighlightingKey, 1) != 0, ini.readInteger(Section, LineNumbersKey, 1) != 0);
    } catch (const Failure &) {
        // Both stay as they are.
    }
}

void ViewOptions::apply(bool highlighting, bool lineNumbers)
{
    m_memo.setHtmlHighlighting(highlighting);
    m_memo.setLineNumbers(lineNumbers);
    m_highlighting->setChecked(highlighting);
    m_lineNumbers->setChecked(lineNumbers);
}

void ViewOptions::keep(const QString &key, bool on)
{
    IniFile ini(SettingsLocation::settingsPath());
    ini.writeInteger(QString::fromUtf16(Section), key, on ? 1 : 0);
}
