#include "shell/file_drop.h"
#include "platform/message_boxes.h"
#include "shell/file_commands.h"
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

DroppedFile fileToOpen(const QList<QUrl> &urls)
{
    DroppedFile folder;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isDir())
            return {DroppedFile::File, path};
        if (folder.kind == DroppedFile::Nothing)
            folder = {DroppedFile::Folder, path};
    }
    return folder;
}

FileDrop::FileDrop(QWidget &window, FileCommands &files) : QObject(&window), m_window(window), m_files(files)
{
    // Drops on controls that take none (the panel, the status bars) reach the window.
    m_window.setAcceptDrops(true);
    // Every control of the window sees the drag first; a line edit or the
    // editor would take a file's address as text.
    qApp->installEventFilter(this);
}

FileDrop::~FileDrop()
{
    qApp->removeEventFilter(this);
}

QString FileDrop::folderNotice(const QString &path)
{
    return QStringLiteral("Перетащена папка\n%1\nОткрыть можно только файл.").arg(path);
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!widget || widget->window() != &m_window || !drop->mimeData()->hasUrls())
        return false;
    const DroppedFile dropped = fileToOpen(drop->mimeData()->urls());
    if (dropped.kind == DroppedFile::Nothing) {
        drop->ignore();
        return true;
    }
    // Copy, never move: a file manager removes what was moved.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The drop ends before the file opens: the program that dragged it waits
    // for the answer, and opening may ask or report.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, dropped] { take(dropped); });
    return true;
}

void FileDrop::take(const DroppedFile &dropped)
{
    if (dropped.kind == DroppedFile::Folder) {
        typedBox(BoxKind::Warning, folderNotice(dropped.path), BoxOk, &m_window);
        return;
    }
    runGuarded([this, path = dropped.path] { m_files.openPath(path); });
}
