/*
 * Compares a stamp of the followed file with the one last recorded and, where they differ, settles
 * the matter with the document: silently if the texts agree, otherwise through a question or a
 * notice. follow() sets the baseline and check() works against it, so follow() has to run after
 * the program's own saves too. Each path through check() that finds a difference records a new
 * stamp, which is why one change is handled once.
 */
#include "shell/disk_change_guard.h"
#include "platform/message_boxes.h"
#include "recovery/recovery_folder.h"
#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path)
{
    struct stat info {};
    // An empty path and a failed stat both give the default stamp, so two absent files compare
    // equal.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    // Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005. The cast comes
    // first so the product is computed in 64 bits.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

DiskChangeGuard::DiskChangeGuard(Document &document, QWidget *owner) : m_document(document), m_owner(owner) {}

void DiskChangeGuard::follow(const QString &path)
{
    m_path = path;
    m_known = FileStamp::of(path);
}

QString DiskChangeGuard::reloadQuestion(const QString &path, bool documentModified, const QString &recoveryFolder)
{
    QString text = QStringLiteral("Файл\n%1\nизменён другой программой.").arg(path);
    if (documentModified)
        text += QStringLiteral("\nДокумент в редакторе тоже изменён: если загрузить файл, текст из редактора "
                               "будет сохранён для восстановления в папке\n%1")
                    .arg(QDir::toNativeSeparators(recoveryFolder));
    text += QStringLiteral("\nЕсли файл не загружать, его версия из другой программы попадёт в список "
                           "\"Восстановить несохранённое…\" меню \"Файл\".");
    return text + QStringLiteral("\nЗагрузить файл заново?");
}

QString DiskChangeGuard::removedNotice(const QString &path)
{
    return QStringLiteral("Файл\n%1\nудалён или переименован другой программой.\nТекст остаётся в редакторе и "
                          "отмечен как изменённый: сохраните его, чтобы не потерять.")
        .arg(path);
}

QString DiskChangeGuard::notKeptNotice(const QString &path, const QString &reason)
{
    return QStringLiteral("Версия файла\n%1\nиз другой программы не сохранена для восстановления:\n%2\n"
                          "Сохранение документа заменит её.")
        .arg(path, reason);
}

void DiskChangeGuard::check()
{
    // An open box still runs events, so check() can be entered again; the outer call then covers
    // the change.
    if (m_path.isEmpty() || m_asking)
        return;
    const FileStamp now = FileStamp::of(m_path);
    if (now == m_known)
        return;
    // Clears the flag on every way out, including a reload that throws.
    const QScopedValueRollback asking(m_asking, true);
    if (!now.exists) {
        // Recorded before the notice, so a file that stays absent is reported once.
        m_known = now;
        reportRemoved();
        return;
    }
    if (m_document.holdsTextOf(m_path)) {
        m_known = now;
        return;
    }
    const bool modified = m_document.modified();
    // Over a modified document, Enter keeps the editor's text.
    const int answer = typedBox(modified ? BoxKind::Warning : BoxKind::Confirmation,
                                reloadQuestion(m_path, modified, RecoveryFolder::path()), BoxYes | BoxNo, m_owner,
                                modified ? BoxNo : BoxYes);
    // The answer stands for every change made while the question was open.
    m_known = FileStamp::of(m_path);
    // Closing the box without Yes counts as declining. If the file vanished meanwhile, there is no
    // version left to keep.
    if (answer != BoxYes) {
        if (!m_known.exists)
            return;
        if (const Outcome kept = m_document.keepFileVersion(m_path); kept.failed())
            typedBox(BoxKind::Warning, notKeptNotice(m_path, kept.reason()), BoxOk, m_owner);
        return;
    }
    if (!m_known.exists) {
        reportRemoved();
        return;
    }
    m_document.reload(m_path);
    m_known = FileStamp::of(m_path);
}

void DiskChangeGuard::reportRemoved()
{
    m_document.markModified();
    typedBox(BoxKind::Warning, removedNotice(m_path), BoxOk, m_owner);
}
