#pragma once
#include "base/outcome.h"
#include <QString>
#include <optional>

class QWidget;

// What identifies one state of a file on disk: replacing it (a new inode),
// rewriting it in place (size, time) and removing it all change the stamp.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// Keeps the document and the file behind its save path together while other
// programs change that file: a changed file brings the question whether to
// load it again (warning that the document's own changes would be lost when it
// has any); a removed file is reported and the document marked modified, so
// its text is not lost. A change the user declines to load is kept for
// recovery, since the next save replaces it. The program's own saves, and
// files that hold exactly the document's text, ask nothing. One question at a
// time: changes made while one is open are answered by it.
class DiskChangeGuard {
public:
    class Document {
    public:
        virtual ~Document() = default;
        virtual bool modified() const = 0;
        // True when the file's text, loaded, would be the document's text.
        virtual bool holdsTextOf(const QString &path) const = 0;
        virtual void reload(const QString &path) = 0; // throws Failure
        virtual void markModified() = 0;
        // Keeps the file as it stands where the user can recover it; fails
        // with the reason when it could not be kept.
        virtual Outcome keepFileVersion(const QString &path) = 0;
    };

    DiskChangeGuard(Document &document, QWidget *owner);

    // The document now stands for this file (none when empty), in its present state.
    void follow(const QString &path);
    const QString &path() const { return m_path; }
    bool asking() const { return m_asking; }

    // Something may have changed the file: compares it with the state last
    // known and asks or tells as needed. Throws Failure when a reload fails.
    void check();

    // A modified document is kept for recovery in recoveryFolder before the file replaces it.
    static QString reloadQuestion(const QString &path, bool documentModified, const QString &recoveryFolder);
    static QString removedNotice(const QString &path);
    static QString notKeptNotice(const QString &path, const QString &reason);

private:
    void reportRemoved();

    Document &m_document;
    QWidget *m_owner;
    QString m_path;
    FileStamp m_known;
    bool m_asking = false;
};
