#pragma once
#include "text/text_codec.h"
#include <QObject>

class FileCommands;
class Document;
class QWidget;
class StatusBar;

// Reads the document's file again in an encoding the user names. A modified
// document is replaced only after the user agrees, and only once the file has
// been read; the document announces the discard itself. A file with bytes the
// encoding cannot read is shown so only after the user agrees; otherwise the
// document stays as it was.
class EncodingReopen : public QObject {
    Q_OBJECT
public:
    EncodingReopen(QWidget *owner, Document &document, const FileCommands &files, StatusBar &editorBar);

    // Throws Failure when the file cannot be read; the document is then unchanged.
    void reopen(TextEncoding encoding);

private:
    bool userAgrees(const QString &path, TextEncoding encoding) const;
    bool userAcceptsLosses(const QString &path, TextEncoding encoding, qint64 bytes) const;

    QWidget *m_owner;
    Document &m_document;
    const FileCommands &m_files;
    StatusBar &m_editorBar;
};
