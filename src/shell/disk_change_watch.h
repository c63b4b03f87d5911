#pragma once
#include "shell/disk_change_guard.h"
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <memory>

class FileCommands;
class RecoveryCopies;
class Document;
class QWidget;

// Watches the file behind the document's save path, and its folder (programs
// that save by replacing the file give it a new inode, which a watch on the
// file alone loses), and hands the file to the DiskChangeGuard shortly after
// each change. A question waits while another dialog or a menu is open.
class DiskChangeWatch : public QObject {
    Q_OBJECT
public:
    // How long after a change the file is looked at: a save by another
    // program is often several steps.
    static constexpr int SettleMs = 200;

    DiskChangeWatch(QWidget *owner, Document &document, FileCommands &files, RecoveryCopies &recovery);
    ~DiskChangeWatch() override;

private:
    void follow(const QString &path);
    void checkWhenIdle();
    void rewatch();

    std::unique_ptr<DiskChangeGuard::Document> m_document;
    DiskChangeGuard m_guard;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
