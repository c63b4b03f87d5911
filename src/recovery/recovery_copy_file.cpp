/*
 * Writes recovery copies and reads them back, in part or whole. Both peek() and read() start with
 * readHeader(), which leaves the file at the first byte of the text. The byte count in the header
 * then limits what peek() takes and lets read() detect a copy that is too short or too long.
 */
#include "recovery/recovery_copy_file.h"
#include "text/whole_file_write.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecoveryCopyFile {
namespace {
const QByteArray kMagic = QByteArrayLiteral("tagloom-recovery 1\n");
// Bounds how much is read in search of the header's end; a longer line arrives without its line
// break and is refused.
constexpr qint64 kLongestHeader = 64 * 1024;

QByteArray headerLine(const RecoveryCopyHeader &header)
{
    const QJsonObject object{
        {QStringLiteral("saved"), header.saved.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("savePath"), header.savePath},
        {QStringLiteral("encoding"), header.encoding},
        {QStringLiteral("lineEnds"), header.lineEnds},
        {QStringLiteral("characters"), header.characters},
        {QStringLiteral("bytes"), header.bytes},
        {QStringLiteral("caret"), header.caret},
    };
    // JSON escapes line breaks inside strings and the compact form adds none, so the one appended
    // here is the only one and the header stays a single line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Reads the two header lines; the file is left at the first byte of the text.
std::optional<RecoveryCopyHeader> readHeader(QFile &file)
{
    if (file.readLine(kMagic.size() + 1) != kMagic)
        return std::nullopt;
    const QByteArray line = file.readLine(kLongestHeader);
    if (!line.endsWith('\n'))
        return std::nullopt;
    // Malformed JSON yields an empty object, which the check of the date below then rejects.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    RecoveryCopyHeader header;
    header.saved = QDateTime::fromString(object.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    header.savePath = object.value(QStringLiteral("savePath")).toString();
    header.encoding = object.value(QStringLiteral("encoding")).toString();
    header.lineEnds = object.value(QStringLiteral("lineEnds")).toString();
    // A missing or non-integer number becomes -1. That rejects the copy for characters and bytes,
    // but for the caret it only means unknown.
    header.characters = object.value(QStringLiteral("characters")).toInteger(-1);
    header.bytes = object.value(QStringLiteral("bytes")).toInteger(-1);
    header.caret = object.value(QStringLiteral("caret")).toInteger(-1);
    if (!header.saved.isValid() || header.bytes < 0 || header.characters < 0)
        return std::nullopt;
    return header;
}
} // namespace

Outcome write(const QString &path, RecoveryCopyHeader header, QByteArrayView utf8)
{
    header.bytes = utf8.size();
    // The writer gives the new file the permissions of the one it replaces:
    // the file is made private, empty if new, before any text reaches it.
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL tells a new file from an existing one: made is true only if this call created it. For
    // an existing file chmod sets the mode instead, and errno holds the reason of whichever call
    // failed.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (made)
        ::close(fd);
    else if (errno != EEXIST || ::chmod(native.constData(), 0600) != 0)
        return Outcome::failure(qt_error_string(errno));
    WholeFileWrite::Streaming stream;
    const QByteArray line = headerLine(header);
    Outcome written = stream.open(path);
    // The first failure skips the remaining pieces and the commit, so its reason is the one
    // returned.
    for (QByteArrayView piece : {QByteArrayView(kMagic), QByteArrayView(line), utf8})
        if (written.succeeded())
            written = stream.append(piece);
    if (written.succeeded())
        written = stream.commit();
    // Removes only the file created above, so a failed first write leaves no empty copy behind; a
    // file that was there before is not unlinked here.
    if (written.failed() && made)
        ::unlink(native.constData());
    return written;
}

std::optional<Peek> peek(const QString &path, qint64 startBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<RecoveryCopyHeader> header = readHeader(file);
    if (!header)
        return std::nullopt;
    // A text of 100 bytes gives 100 even when 4096 are asked for. A longer text is cut by bytes,
    // so the last UTF-8 character may be incomplete. The length is not verified here: a truncated
    // copy can still be peeked at, though read() refuses it.
    return Peek{*header, file.read(std::min(startBytes, header->bytes))};
}

std::optional<Contents> read(const QString &path, QString *failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = file.errorString();
        return std::nullopt;
    }
    std::optional<RecoveryCopyHeader> header = readHeader(file);
    if (!header) {
        *failure = QStringLiteral("Это не копия для восстановления");
        return std::nullopt;
    }
    QByteArray utf8 = file.read(header->bytes);
    // With 10 bytes announced, 8 present fail the size test and 12 fail the end-of-file test.
    if (utf8.size() != header->bytes || !file.atEnd()) {
        *failure = file.error() != QFileDevice::NoError ? file.errorString()
                                                        : QStringLiteral("Копия повреждена: её длина не та, что записана");
        return std::nullopt;
    }
    return Contents{*header, std::move(utf8)};
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1251: return QStringLiteral("windows-1251");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithBom: return QStringLiteral("UTF-8 BOM");
    case TextEncoding::Koi8R: return QStringLiteral("KOI8-R");
    case TextEncoding::Cp866: return QStringLiteral("CP866");
    }
    return QString();
}

// Searches through encodingName(), so both directions share one set of names. The match is
// case-sensitive, and a new encoding must be added to this list as well to be found.
std::optional<TextEncoding> encodingFromName(const QString &name)
{
    for (TextEncoding encoding : {TextEncoding::Windows1251, TextEncoding::Utf8, TextEncoding::Utf8WithBom,
                                   TextEncoding::Koi8R, TextEncoding::Cp866})
        if (encodingName(encoding) == name)
            return encoding;
    return std::nullopt;
}

} // namespace RecoveryCopyFile
