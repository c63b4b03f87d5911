#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

class QFile;

// Records of one size read ahead of an ordered walk: given the file offsets
// the walk will seek to next, reads them in the file's order with reads of
// up to a megabyte that take in the small gaps between them, and hands each
// back by its offset. Seeking each record with reads of its own costs two
// system calls a record.
class RecordReadAhead {
public:
    // Most bytes of records held at once.
    static constexpr qint64 heldBytes = qint64(6) << 20;

    // Decides whether a record read ahead may be used: the record at offset,
    // in a read that began at spanStart. A refused record is read on its own
    // when it is sought.
    using Check = std::function<bool(qint64 offset, const char *span, qint64 spanStart)>;

    // Reads the records at these offsets, each size bytes long; reads begin
    // at a multiple of alignment counted from alignFrom (so that a record's
    // block header is in the same read).
    void fill(std::vector<qint64> offsets, qint64 size, QFile &file, const Check &check = {},
              qint64 alignFrom = 0, qint64 alignment = 1);
    // The record at offset when it was read ahead; nullptr otherwise.
    const char *find(qint64 offset) const;
    // Lets go of every record read ahead and of the memory that held them.
    void release();

private:
    std::vector<qint64> m_offsets; // sorted
    std::vector<char> m_kept;
    QByteArray m_records;
    QByteArray m_span;
    qint64 m_size = 0;
};
