/*
 * Manages the recovery folder by file names: kept texts, running copies and their locks are told
 * apart by prefix and suffix, and no index is held. Kept names begin with their time, so sorting
 * them gives the age order on which the list and the limit rest. keep() makes the folder, writes
 * the file and then drops the oldest beyond the limit. takeOverLeftBehind() renames running copies
 * into the same set and applies the same limit.
 */
#include "recovery/recovery_store.h"
#include "base/failure.h"
#include "recovery/recovery_folder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {
const QString kKeptPrefix = QStringLiteral("kept-");
const QString kRunningPrefix = QStringLiteral("running-");
const QString kSuffix = QStringLiteral(".tagloom-recovery");

QStringList keptNamesNewestFirst(const QDir &folder)
{
    // Kept names begin with their time, so the name order is the time order.
    return folder.entryList({kKeptPrefix + u'*' + kSuffix}, QDir::Files, QDir::Name | QDir::Reversed);
}
} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

Outcome RecoveryStore::makeFolder() const
{
    return RecoveryFolder::makePrivate(m_folder);
}

QString RecoveryStore::newKeptPath(const QDateTime &saved) const
{
    // Time, program and a count of the program's own copies: unique, and in
    // the order the copies were made.
    static std::atomic<int> made{0};
    // UTC and the zero-padded fields make the text order match the time order: the copy numbered
    // 12 is written 000012 and sorts after 000009.
    const QString name = kKeptPrefix
        + saved.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz")) + u'-'
        + QStringLiteral("%1").arg(QCoreApplication::applicationPid(), 10, 10, QLatin1Char('0')) + u'-'
        + QStringLiteral("%1").arg(++made, 6, 10, QLatin1Char('0')) + kSuffix;
    return QDir(m_folder).filePath(name);
}

QList<RecoveryStore::Entry> RecoveryStore::keptEntries() const
{
    QList<Entry> entries;
    const QDir folder(m_folder);
    for (const QString &name : keptNamesNewestFirst(folder)) {
        const QString path = folder.filePath(name);
        if (std::optional<RecoveryCopyFile::Peek> peek = RecoveryCopyFile::peek(path))
            entries.append({path, peek->header, peek->start});
    }
    return entries;
}

Outcome RecoveryStore::keep(const RecoveryCopyHeader &header, QByteArrayView utf8, QString *keptPath)
{
    if (Outcome made = makeFolder(); made.failed())
        return made;
    const QString path = newKeptPath(header.saved);
    if (Outcome written = RecoveryCopyFile::write(path, header, utf8); written.failed())
        return written;
    if (keptPath)
        *keptPath = path;
    // Dropping comes after the write has succeeded, so a failed write costs no older text.
    dropBeyondLimit();
    return Outcome::success();
}

void RecoveryStore::dropBeyondLimit() const
{
    const QDir folder(m_folder);
    const QStringList names = keptNamesNewestFirst(folder);
    // The names come newest first: with a limit of 20 and 22 names, indexes 20 and 21 go, the two
    // oldest.
    for (qsizetype i = KeptLimit; i < names.size(); ++i)
        QFile::remove(folder.filePath(names[i]));
}

RecoveryCopyFile::Contents RecoveryStore::load(const QString &path) const
{
    QString failure;
    std::optional<RecoveryCopyFile::Contents> contents = RecoveryCopyFile::read(path, &failure);
    if (!contents)
        throw Failure(QStringLiteral("Не удалось прочитать копию \"%1\". %2").arg(QDir::toNativeSeparators(path), failure));
    return std::move(*contents);
}

QString RecoveryStore::runningCopyPath(const QString &session) const
{
    return QDir(m_folder).filePath(kRunningPrefix + session + kSuffix);
}

QString RecoveryStore::lockPath(const QString &session) const
{
    return QDir(m_folder).filePath(kRunningPrefix + session + QStringLiteral(".lock"));
}

QStringList RecoveryStore::takeOverLeftBehind()
{
    QStringList taken;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({kRunningPrefix + u'*' + kSuffix}, QDir::Files)) {
        // Cuts the session out of the name: "running-abc.tagloom-recovery" gives "abc", whose lock
        // is "running-abc.lock".
        const QString session = name.mid(kRunningPrefix.size(), name.size() - kRunningPrefix.size() - kSuffix.size());
        QLockFile lock(lockPath(session));
        // A lock is stale only when its program is gone, however old it is.
        lock.setStaleLockTime(0);
        // The lock is held to the end of this pass of the loop, so another program using the same
        // lock cannot take over the copy between the peek and the rename.
        if (!lock.tryLock(0))
            continue; // its program still runs
        const QString running = folder.filePath(name);
        const std::optional<RecoveryCopyFile::Peek> peek = RecoveryCopyFile::peek(running, 0);
        // A copy that cannot be peeked at is still taken over, dated by its file; keptEntries()
        // leaves it out while peek() fails on it.
        const QDateTime saved = peek ? peek->header.saved : QFileInfo(running).lastModified();
        const QString kept = newKeptPath(saved);
        if (QFile::rename(running, kept))
            taken.append(kept);
    }
    dropBeyondLimit();
    // Newest first, as the list shows them; some may have fallen beyond the limit.
    std::sort(taken.begin(), taken.end(), std::greater<>());
    taken.removeIf([](const QString &path) { return !QFileInfo::exists(path); });
    return taken;
}
