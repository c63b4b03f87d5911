#pragma once
#include "text/text_codec.h"
#include <QObject>

class FileCommands;
class Memo;
class QWidget;
class StatusBar;

// Reads the document's file again in an encoding the user names. A modified
// document is replaced only after the user agrees, and only once the file has
// been read: modifiedTextAboutToBeDiscarded() comes just before its text goes.
// A file with bytes the encoding cannot read is shown so only after the user
// agrees; otherwise the document stays as it was.
class EncodingReopen : public QObject {
    Q_OBJECT
public:
    EncodingReopen(QWidget *owner, Memo &memo, const FileCommands &files, StatusBar &editorBar);

    // Throws Failure when the file cannot be read; the document is then unchanged.
    void reopen(TextEncoding encoding);

signals:
    // The modified text in the editor is about to be replaced by the file's.
    void modifiedTextAboutToBeDiscarded();

private:
    bool userAgrees(const QString &path, TextEncoding encoding) const;
    bool userAcceptsLosses(const QString &path, TextEncoding encoding, qint64 bytes) const;
    void aboutToDiscardModifiedText();

    QWidget *m_owner;
    Memo &m_memo;
    const FileCommands &m_files;
    StatusBar &m_editorBar;
};
