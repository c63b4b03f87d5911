/*
 * Connects menu items for going to a line, wrapping, folding and zoom to the memo, and keeps the
 * last three in the settings file. A change of a check mark does the work: its toggled signal sets
 * the memo and then calls keep(). readSettings() uses the same path by setting the check marks,
 * with m_reading raised so that keep() writes nothing back. Zoom is kept from the memo's own
 * notification, whichever way it was changed.
 */
#include "shell/view_comforts.h"
#include "editor/line_jumps.h"
#include "editor/memo.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/checkable_item.h"
#include "shell/comfort_keys.h"
#include "shell/go_to_line_dialog.h"
#include "settings/ini_file.h"
#include "settings/settings_location.h"
#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

ViewComforts::ViewComforts(QWidget *owner, Memo &memo, QMenu &editMenu, QMenu &serviceMenu)
    : QObject(owner), m_memo(memo), m_owner(owner),
      m_wrap(checkableItem(serviceMenu, QStringLiteral("Перенос строк"), QStringLiteral("WordWrapItem"))),
      m_folding(checkableItem(serviceMenu, QStringLiteral("Свёртывание элементов"), QStringLiteral("FoldingItem")))
{
    connect(comfortItem(editMenu, "GoToLineItem"), &QAction::triggered, this, &ViewComforts::askLine);
    // toggled, unlike triggered, is also sent when setChecked() changes the state, and
    // readSettings() relies on that to reach the memo. Setting the state it already has sends
    // nothing.
    connect(m_wrap, &QAction::toggled, this, [this](bool on) {
        m_memo.setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        runGuarded([this, on] { keep(WrapKey, on ? 1 : 0); });
    });
    connect(m_folding, &QAction::toggled, this, [this](bool on) {
        m_memo.setFoldingShown(on);
        runGuarded([this, on] { keep(FoldingKey, on ? 1 : 0); });
    });
    connect(comfortItem(serviceMenu, "ZoomInItem"), &QAction::triggered, &m_memo, [this] { m_memo.zoomIn(); });
    connect(comfortItem(serviceMenu, "ZoomOutItem"), &QAction::triggered, &m_memo, [this] { m_memo.zoomOut(); });
    connect(comfortItem(serviceMenu, "ZoomNormalItem"), &QAction::triggered, &m_memo, [this] { m_memo.zoomTo(0); });
    // The wheel with Ctrl zooms too: every zoom is kept.
    connect(&m_memo, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        // The zoom is asked back from the memo, so the value kept is the one in force and not the
        // step requested.
        const int zoom = static_cast<int>(m_memo.SendScintilla(QsciScintillaBase::SCI_GETZOOM));
        runGuarded([this, zoom] { keep(ZoomKey, zoom); });
    });
}

void ViewComforts::readSettings()
{
    try {
        const IniFile ini(SettingsLocation::settingsPath());
        // The rollback restores the flag on every way out, an exception included; left at true, it
        // would stop all later choices from being kept.
        const QScopedValueRollback reading(m_reading, true);
        m_wrap->setChecked(ini.readInteger(Section, WrapKey, 0) != 0);
        m_folding->setChecked(ini.readInteger(Section, FoldingKey, 0) != 0);
        // A number outside the range is pulled to its nearer end: 50 becomes 20 and -15 becomes
        // -10.
        m_memo.zoomTo(std::clamp(ini.readInteger(Section, ZoomKey, 0), MinZoom, MaxZoom));
    } catch (const Failure &) {
        // The view stays as it is.
    }
}

void ViewComforts::askLine()
{
    if (!m_dialog) {
        m_dialog = new GoToLineDialog(m_owner);
        // Connected once, together with making the dialog. Connecting at each call would make one
        // accept jump several times.
        connect(m_dialog, &QDialog::accepted, this, [this] {
            LineJumps::goToLineCentred(m_memo, m_dialog->chosenLine() - 1);
            m_memo.setFocus();
        });
    }
    const long caret = m_memo.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = m_memo.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lines = m_memo.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    // The caret's line is turned to counting from 1 for the dialog. The line count is cut to
    // INT_MAX because long can be wider than int.
    m_dialog->ask(static_cast<int>(line + 1), static_cast<int>(std::min<long>(lines, INT_MAX)));
}

// Choices read from the file are not written back to it.
void ViewComforts::keep(const char16_t *key, int value)
{
    if (m_reading)
        return;
    IniFile ini(SettingsLocation::settingsPath());
    ini.writeInteger(QString::fromUtf16(Section), QString::fromUtf16(key), value);
}
