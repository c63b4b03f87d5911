#pragma once
#include "recovery/recovery_copy_file.h"
#include <QList>
#include <QString>
#include <QStringList>

// The recovery folder: the kept texts (the newest KeptLimit of them) and the
// running copies of the programs that run or ran. A running copy belongs to a
// session, which holds the copy's lock file while it runs; a running copy whose
// lock nobody holds was left behind by a program that ended without removing
// it (a crash, a kill) and is taken over as a kept text.
class RecoveryStore {
public:
    static constexpr int KeptLimit = 20;

    struct Entry {
        QString path;
        RecoveryCopyHeader header;
        QByteArray start; // the text's first bytes
    };

    explicit RecoveryStore(QString folder);
    const QString &folder() const { return m_folder; }

    // The kept texts, newest first; files that are no recovery copy are left out.
    QList<Entry> keptEntries() const;
    // Writes a new kept text and drops the oldest beyond the limit. Fails with
    // the system's reason when it could not be written.
    Outcome keep(const RecoveryCopyHeader &header, QByteArrayView utf8, QString *keptPath = nullptr);
    // The whole text of a copy; throws Failure when it cannot be read.
    RecoveryCopyFile::Contents load(const QString &path) const;

    // A session's running copy and its lock file.
    QString runningCopyPath(const QString &session) const;
    QString lockPath(const QString &session) const;
    // Running copies whose program has ended become kept texts; their new paths, newest first.
    QStringList takeOverLeftBehind();
    // The folder exists (made when missing) and is private (RecoveryFolder::makePrivate);
    // fails with the reason when it cannot be made so.
    Outcome makeFolder() const;

private:
    QString newKeptPath(const QDateTime &saved) const;
    void dropBeyondLimit() const;

    QString m_folder;
};
