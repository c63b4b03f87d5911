/*
 * Links the multi-level undo item and the redo item to the memo's document. apply() is the one
 * place that sets the document's mode, the check mark and whether redo can be chosen, so the three
 * agree at start, after a read and after a click.
 */
#include "shell/undo_options.h"
#include "editor/memo.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/checkable_item.h"
#include "shell/comfort_keys.h"
#include "settings/ini_file.h"
#include "settings/settings_location.h"
#include <QAction>
#include <QMenu>

UndoOptions::UndoOptions(QWidget *owner, Memo &memo, QMenu &editMenu, QMenu &serviceMenu)
    : QObject(owner), m_memo(memo),
      m_multiLevel(checkableItem(serviceMenu, QStringLiteral("Многоуровневая отмена"), QStringLiteral("MultiLevelUndoItem"))),
      m_redo(comfortItem(editMenu, "RedoItem"))
{
    apply(false);
    connect(m_redo, &QAction::triggered, this, [this] { m_memo.document().redo(); });
    connect(m_multiLevel, &QAction::triggered, this, [this](bool on) {
        // Takes effect before the guarded write, so the new mode holds even if it cannot be kept.
        apply(on);
        runGuarded([on] {
            IniFile ini(SettingsLocation::settingsPath());
            ini.writeInteger(QString::fromUtf16(Section), QString::fromUtf16(MultiLevelKey), on ? 1 : 0);
        });
    });
}

void UndoOptions::readSettings()
{
    try {
        const IniFile ini(SettingsLocation::settingsPath());
        // The default is 0, so without a kept choice undo stays single-level.
        apply(ini.readInteger(Section, MultiLevelKey, 0) != 0);
    } catch (const Failure &) {
        // It stays as it is.
    }
}

void UndoOptions::apply(bool on)
{
    m_memo.document().setMultiLevelUndo(on);
    m_multiLevel->setChecked(on);
    m_redo->setEnabled(on);
}
