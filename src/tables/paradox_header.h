#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// Field types as a Paradox table's field descriptors store them.
namespace ParadoxType {
enum : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};
}

struct ParadoxField {
    QByteArray name; // as stored, in the table's code page
    quint8 type = 0;
    int length = 0;    // bytes the field takes in a record
    int decimals = 0;  // BCD fields: digits after the decimal point
    int offset = 0;    // where the field starts in a record
};

// What a Paradox table's header says, every part checked against the file:
// the fields lie inside the header and fill at most a record, and the chain of
// data blocks lies inside the file and holds exactly the records counted.
struct ParadoxHeader {
    qint64 headerSize = 0;
    qint64 blockSize = 0;
    int recordSize = 0;
    quint32 recordCount = 0;
    quint16 fileBlocks = 0;
    quint16 firstBlock = 0;
    int codePage = 1251;
    QList<ParadoxField> fields;

    qint64 blockStart(quint16 block) const { return headerSize + (qint64(block) - 1) * blockSize; }
};

// Reads and checks the header of the table at path, open in file; throws
// Failure with a message naming the table when it cannot be read.
ParadoxHeader readParadoxHeader(const QString &path, QFile &file);

// The message for a table that is damaged in the way detail says.
QString paradoxDamage(const QString &path, const QString &detail);
