#pragma once
#include <QFile>
#include <QString>
#include <vector>

// How the text of a delimited text file is stored, decided as decoding the
// whole file at once decides it: UTF-16 when it starts with a UTF-16
// byte-order mark, read up to its first NUL character; otherwise bytes up to
// the first NUL byte, UTF-8 when they carry a UTF-8 byte-order mark or are
// valid UTF-8 with at least one multi-byte sequence, windows-1251 otherwise.
struct CsvTextLayout {
    enum Units { Bytes, Utf16LittleEndian, Utf16BigEndian };
    Units units = Bytes;
    bool utf8 = false; // bytes are UTF-8 rather than windows-1251
    // The file offset of the first unit: after the byte-order mark, and after
    // a second UTF-8 mark right behind the first.
    qint64 start = 0;

    // Reads the file's first bytes and, for bytes without a byte-order mark,
    // checks them as UTF-8 piece by piece up to the first NUL byte or the
    // first byte that makes them invalid. Throws Failure when it cannot read.
    static CsvTextLayout of(QFile &file, qsizetype pieceBytes);
};

// The units of a delimited text file (bytes, or UTF-16 code units for
// Unit = char16_t) from a position on, read from the file in pieces as they
// are asked for. A position counts units from the start of the text.
template <typename Unit>
class CsvUnits {
public:
    CsvUnits(QFile &file, const CsvTextLayout &layout) : m_file(file), m_layout(layout) {}

    // Makes the units from position on the ones between begin() and end():
    // at least wanted of them, or all that the text has. Units already held
    // are kept; otherwise at least readAhead units are read at once.
    // Throws Failure when the file cannot be read.
    void holdFrom(qint64 position, qsizetype wanted, qsizetype readAhead);

    const Unit *begin() const { return m_units.data() + m_offset; }
    const Unit *end() const { return m_units.data() + m_size; }
    // True when the text has no unit past end().
    bool endsAtEnd() const { return m_length >= 0 && m_first + m_size >= m_length; }

private:
    void read(qsizetype count);

    QFile &m_file;
    CsvTextLayout m_layout;
    std::vector<Unit> m_units; // the units from position m_first on; m_size of them are read
    std::vector<char> m_bytes; // the bytes of UTF-16 units as read
    qint64 m_first = 0;
    qsizetype m_size = 0;
    qsizetype m_offset = 0; // where begin() lies in m_units
    qint64 m_length = -1;   // the text's length in units, once its end was read
};
