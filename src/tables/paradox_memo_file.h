#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <optional>

// The .MB file beside a Paradox table, which holds the memos too long for
// their records. Opened on the first memo that needs it; a missing file, or a
// memo whose blocks do not hold it, gives nullopt and the caller keeps the
// memo's leader from the record.
class ParadoxMemoFile {
public:
    explicit ParadoxMemoFile(const QString &tablePath);

    // The size bytes of the memo that a record's blob pointer names (the
    // block's offset in the file, with the memo's index in the block in its
    // low byte, or FF for a block holding this memo alone).
    std::optional<QByteArrayView> memo(quint32 pointer, quint32 size);

private:
    bool open();
    std::optional<QByteArrayView> singleBlockMemo(qint64 blockStart, quint32 size);
    std::optional<QByteArrayView> subAllocatedMemo(qint64 blockStart, int index, quint32 size);
    bool readAt(qint64 at, qint64 size);

    QString m_tablePath;
    QFile m_file;
    qint64 m_fileSize = 0;
    bool m_tried = false;
    bool m_open = false;
    QByteArray m_buffer;
};

// The .MB file's name for a table's path: its extension replaced by "MB", or
// by "mb" when the extension starts with a small letter.
QString paradoxMemoPath(const QString &tablePath);
