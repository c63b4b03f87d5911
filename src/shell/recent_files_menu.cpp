/*
 * Keeps a submenu of recent files in step with the list in the settings file. Each file opened or
 * saved goes through remember into that list, and the items are then built anew from it; opening
 * the submenu builds them again, without rereading the settings. Choosing an item hands its path
 * back to FileCommands.
 */
#include "shell/recent_files_menu.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/file_commands.h"
#include "settings/settings_location.h"
#include <QFileInfo>
#include <QMenu>

namespace {
constexpr qsizetype kLongestCaptionPath = 80;

// "&1 /folder/page.html": the number is the item's key in the open menu.
QString captionFor(int index, QString path)
{
    if (path.size() > kLongestCaptionPath) {
        // Half is 39, so a longer path becomes 39 + 1 + 39 = 79 characters, keeping its root and
        // its file name.
        const qsizetype half = kLongestCaptionPath / 2 - 1;
        path = path.first(half) + QStringLiteral("…") + path.last(half);
    }
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
    // Ampersands are doubled only after the cut, which could otherwise split a pair and turn the
    // rest into a key mark.
    return number + u' ' + path.replace(u'&', QStringLiteral("&&"));
}
} // namespace

RecentFilesMenu::RecentFilesMenu(QMenu &fileMenu, FileCommands &files)
    : QObject(&fileMenu), m_files(files), m_recent(SettingsLocation::settingsPath()),
      m_menu(fileMenu.addMenu(QStringLiteral("Последние файлы")))
{
    m_menu->setObjectName(QStringLiteral("RecentFiles"));
    m_menu->menuAction()->setObjectName(QStringLiteral("RecentFiles"));
    m_menu->setToolTipsVisible(true);
    connect(&files, &FileCommands::fileOpened, this, &RecentFilesMenu::remember);
    connect(&files, &FileCommands::fileSaved, this, &RecentFilesMenu::remember);
    // Files come and go while the menu is closed.
    connect(m_menu, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
    rebuild();
}

void RecentFilesMenu::remember(const QString &path)
{
    try {
        m_recent.add(path);
    } catch (const Failure &failure) {
        if (!m_writeFailureShown) {
            m_writeFailureShown = true;
            showDefaultError(failure.message());
        }
    }
    // Needed after a failure too, because add changes the list in memory even when it cannot write
    // it.
    rebuild();
}

void RecentFilesMenu::clear()
{
    try {
        m_recent.clear();
    } catch (const Failure &failure) {
        showDefaultError(failure.message());
    }
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // The item that opened a file may be the one whose signal runs now.
    for (QAction *old : m_menu->actions()) {
        m_menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList &paths = m_recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        // A copy for the lambda: opening the file may reorder the list while the lambda still
        // runs.
        const QString path = paths[i];
        QAction *entry = m_menu->addAction(captionFor(i, path));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setToolTip(path);
        entry->setEnabled(QFileInfo(path).isFile());
        connectGuarded(entry, &QAction::triggered, this, [this, path] { m_files.openPath(path); });
    }
    if (!paths.isEmpty()) {
        m_menu->addSeparator();
        QAction *clearList = m_menu->addAction(QStringLiteral("Очистить список"));
        clearList->setObjectName(QStringLiteral("RecentFilesClear"));
        connect(clearList, &QAction::triggered, this, &RecentFilesMenu::clear);
    }
    m_menu->menuAction()->setEnabled(!paths.isEmpty());
}
