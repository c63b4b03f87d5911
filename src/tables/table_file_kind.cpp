/*
 * Picks the reader for a file from its first 64 KB, with its name as a lesser clue. Folders and
 * special files are turned away before opening; then the head is tried as a cut-short dBASE file,
 * by the marks of each binary format, and last as text. Text must also have a table's extension or
 * lines with a steady count of separators. A path that passes none of this ends in a Failure that
 * names it.
 */
#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <sys/stat.h>

namespace {
// Does no bounds check: callers compare the head's size with their highest offset first.
quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

bool isDbfVersionByte(unsigned char byte)
{
    switch (byte) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32:
    case 0x43: case 0x63: case 0x83: case 0x8B: case 0xCB: case 0xE5: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

bool looksLikeDbf(QByteArrayView head)
{
    // 33 bytes are the 32 fixed header bytes and at least the mark that ends the field list.
    if (head.size() < 33 || !isDbfVersionByte(static_cast<unsigned char>(head[0]))) return false;
    const int month = static_cast<unsigned char>(head[2]);
    const int day = static_cast<unsigned char>(head[3]);
    // Only upper bounds are tested, so a zero month or day passes.
    if (month > 12 || day > 31) return false;
    const quint16 headerLength = le16(head, 8);
    const quint16 recordLength = le16(head, 10);
    if (headerLength < 33 || recordLength < 1) return false;
    // The field list ends with a carriage return on a 32-byte boundary.
    for (qsizetype at = 32; at < headerLength && at < head.size(); at += 32)
        if (head[at] == '\r') return true;
    // No mark stood at 32, 64, 96 and so on inside the header; with two fields it would be at 96.
    return false;
}

// A whole file too short for a dBASE header that still names itself dBASE:
// by its extension, or by a version byte followed by the binary date bytes
// no text file holds.
bool isCutShortDbf(const QString &path, QByteArrayView wholeFile)
{
    if (wholeFile.size() >= 33) return false;
    if (QFileInfo(path).suffix().compare(u"dbf", Qt::CaseInsensitive) == 0) return true;
    // Needs a non-empty file, which readerForFile has made sure of. Some version bytes are also
    // characters: a short text "0;1" starts with 0x30, so the loop below must find a control byte
    // too.
    if (!isDbfVersionByte(static_cast<unsigned char>(wholeFile[0]))) return false;
    for (const char c : wholeFile.sliced(1))
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}

// The text of a file that starts with a UTF-16 byte-order mark, as UTF-8.
std::optional<QByteArray> utf16AsUtf8(QByteArrayView head)
{
    QStringDecoder decoder;
    if (head.startsWith("\xFF\xFE")) decoder = QStringDecoder(QStringDecoder::Utf16LE);
    else if (head.startsWith("\xFE\xFF")) decoder = QStringDecoder(QStringDecoder::Utf16BE);
    else return std::nullopt;
    // Decoding drops the byte-order mark, and UTF-8 lets the line and separator scans compare
    // single bytes.
    const QString text = decoder.decode(head);
    return text.toUtf8();
}

bool looksLikeParadox(QByteArrayView head)
{
    // Keeps the highest offset read below, 0x39, within the head.
    if (head.size() < 0x78) return false;
    const quint16 recordSize = le16(head, 0);
    const quint16 headerSize = le16(head, 2);
    const int fileType = static_cast<unsigned char>(head[4]);
    const int maxTableSize = static_cast<unsigned char>(head[5]);
    const int version = static_cast<unsigned char>(head[0x39]);
    const quint16 fieldCount = le16(head, 0x21);
    // With no signature text to go by, all the fields must be plausible together: a header of
    // 0x800 bytes passes, one of 0x900 does not.
    return (fileType == 0 || fileType == 2) && recordSize > 0 && headerSize >= 0x400
        && headerSize % 0x400 == 0 && maxTableSize >= 1 && maxTableSize <= 32
        && version >= 3 && version <= 12 && fieldCount > 0;
}
// The complete lines at the start of head (all of it when it is the whole file).
QList<QByteArrayView> firstLines(QByteArrayView head, bool wholeFile, int wanted)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (lines.size() < wanted && start < head.size()) {
        qsizetype end = start;
        while (end < head.size() && head[end] != '\n' && head[end] != '\r') ++end;
        if (end == head.size() && !wholeFile) break; // cut off by the end of head
        const QByteArrayView line = head.sliced(start, end - start);
        // Blank lines are left out and do not count towards wanted.
        if (!line.trimmed().isEmpty()) lines.append(line);
        start = end + 1;
        // A carriage return and line feed together end one line; either alone ends one too.
        if (end < head.size() && head[end] == '\r' && start < head.size() && head[start] == '\n') ++start;
    }
    return lines;
}

int countOutsideQuotes(QByteArrayView line, char separator)
{
    int count = 0;
    bool quoted = false;
    for (const char c : line) {
        // A doubled quote inside a field flips the state twice and so leaves it unchanged. In
        // "a,b",c only the second comma counts.
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == separator) ++count;
    }
    return count;
}

// What a path that is neither a regular file nor a folder names.
std::optional<QString> specialFileKind(const QString &path)
{
    struct stat info {};
    // A path that cannot be examined gives nothing here, so that opening it reports the system's
    // error. Links are followed, so a link to a pipe counts as a pipe.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return std::nullopt;
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(info.st_mode)) return QStringLiteral("a character device");
    if (S_ISBLK(info.st_mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

bool hasTableName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"csv" || suffix == u"txt" || suffix == u"tsv";
}
} // namespace

bool looksLikeDelimitedText(QByteArrayView head, bool wholeFile)
{
    const QList<QByteArrayView> lines = firstLines(head, wholeFile, 5);
    // One line alone cannot show that the count of separators repeats.
    if (lines.size() < 2) return false;
    for (const char separator : {',', ';', '\t'}) {
        const int count = countOutsideQuotes(lines.first(), separator);
        if (count == 0) continue;
        // For the lines a;b,c and 1;2 the comma counts 1 and 0 and is dropped, then the semicolon
        // counts 1 and 1 and decides.
        bool same = true;
        for (const QByteArrayView line : lines) same = same && countOutsideQuotes(line, separator) == count;
        if (same) return true;
    }
    return false;
}

TableFileKind tableFileKindOf(QByteArrayView head)
{
    // The length is given so that the closing zero byte is compared as well.
    if (head.startsWith(QByteArrayView("SQLite format 3\0", 16))) return TableFileKind::Sqlite;
    if (head.size() >= 19
        && (head.sliced(4, 15) == "Standard Jet DB" || head.sliced(4, 15) == "Standard ACE DB"))
        return TableFileKind::Access;
    // Comes before dBASE because the low byte of a Paradox record size, such as 0x30, can equal a
    // dBASE version byte.
    if (looksLikeParadox(head)) return TableFileKind::Paradox;
    if (looksLikeDbf(head)) return TableFileKind::Dbf;
    // UTF-16 text usually holds zero bytes, so its byte-order mark is accepted in place of their
    // absence.
    if (!head.contains('\0') || utf16AsUtf8(head)) return TableFileKind::Text;
    return TableFileKind::Unknown;
}

std::unique_ptr<TableReader> readerForFile(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        throw Failure(QStringLiteral("Cannot open file \"%1\". It is a folder").arg(path));
    // Reading a FIFO or a device would wait for its writer, or never end.
    if (const std::optional<QString> kind = specialFileKind(path))
        throw Failure(QStringLiteral("Cannot open file \"%1\". It is %2, not a file that holds a table").arg(path, *kind));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray head = file.read(65536);
    if (head.isEmpty())
        throw Failure(QStringLiteral("File \"%1\" is empty and holds no table").arg(path));
    // Tells the line scan whether an unended last line is complete or merely cut off by the read.
    const bool wholeFile = head.size() == file.size();
    // Read by the dBASE reader, which names what is missing.
    if (wholeFile && isCutShortDbf(path, head)) return makeDbfTableReader();
    switch (tableFileKindOf(head)) {
    case TableFileKind::Sqlite: return makeSqliteTableReader();
    case TableFileKind::Access: return makeAccessTableReader();
    case TableFileKind::Dbf: return makeDbfTableReader();
    case TableFileKind::Paradox: return makeParadoxTableReader();
    case TableFileKind::Text:
        // The name is enough by itself because a table of one column has no separators to find.
        // The converted text is a temporary that lasts until this condition has been worked out.
        if (hasTableName(path) || looksLikeDelimitedText(utf16AsUtf8(head).value_or(head), wholeFile))
            return makeCsvTableReader();
        throw Failure(QStringLiteral("File \"%1\" is not a table: it is not named *.csv, *.txt or *.tsv, "
                                     "and its first lines are not fields parted by commas, semicolons or tabs")
                          .arg(path));
    case TableFileKind::Unknown: break;
    }
    throw Failure(QStringLiteral("File \"%1\" is not a table of a known kind").arg(path));
}
