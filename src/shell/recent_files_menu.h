#pragma once
#include "shell/recent_files.h"
#include <QObject>

class FileCommands;
class QMenu;

// "Последние файлы" in the file menu: the files last opened or saved, newest
// first, each opened as Open opens it. A file that no longer exists is shown
// greyed and stays in the list; "Очистить список" empties it.
class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    RecentFilesMenu(QMenu &fileMenu, FileCommands &files);

    QMenu *menu() const { return m_menu; }

private:
    void remember(const QString &path);
    void clear();
    void rebuild();

    FileCommands &m_files;
    RecentFiles m_recent;
    QMenu *m_menu;
    bool m_writeFailureShown = false; // a settings file that cannot be written is reported once a run
};
