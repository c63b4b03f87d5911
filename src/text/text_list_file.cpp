/*
 * Reads and writes files made of text lines. Reading loads the whole file, cuts it at the first
 * NUL, detects the encoding, decodes and splits; writing joins the lines, encodes them and
 * replaces the file in one step. StreamedWrite does the same for output that comes in chunks.
 * Failures from the file layer are turned into a thrown Failure that names the absolute path and
 * the reason.
 */
#include "text/text_list_file.h"
#include "text/whole_file_write.h"
#include "base/failure.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace TextListFile {

QByteArrayView untilNul(QByteArrayView bytes)
{
    const void *nul = memchr(bytes.data(), 0, bytes.size());
    if (!nul) return bytes;
    return bytes.first(static_cast<const char *>(nul) - bytes.data());
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.sliced(start, i - start).toString());
            // Takes the LF of a CR LF pair together with its CR, so the pair ends one line; a CR
            // LF LF b gives "a", an empty line and "b".
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    // After a final break start equals n, so no empty last line is added.
    if (start < n) lines.append(text.sliced(start).toString());
    return lines;
}

QByteArray normaliseLineBreaks(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 32);
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    while (p < end) {
        const char *hit = p;
        while (hit < end && *hit != '\r' && *hit != '\n') ++hit;
        out.append(p, hit - p);
        if (hit == end) break;
        out.append("\r\n", 2);
        if (*hit == '\r' && hit + 1 < end && hit[1] == '\n') ++hit;
        p = hit + 1;
    }
    return out;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll returns what it got even if it failed part-way, so error() must tell a cut-off read
    // from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw Failure(QStringLiteral("Cannot read file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    return bytes;
}

void writeBytes(const QString &path, QByteArrayView bytes)
{
    if (const Outcome written = WholeFileWrite::write(path, bytes); written.failed())
        throw Failure(QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), written.reason()));
}

StreamedWrite::StreamedWrite(const QString &path) : m_path(path)
{
    // m_path is already set when fail needs it, and a throw here still destroys m_stream.
    if (const Outcome opened = m_stream.open(path); opened.failed()) fail(opened.reason());
}

void StreamedWrite::append(QByteArrayView bytes)
{
    if (const Outcome appended = m_stream.append(bytes); appended.failed()) fail(appended.reason());
}

void StreamedWrite::commit()
{
    if (const Outcome committed = m_stream.commit(); committed.failed()) fail(committed.reason());
}

void StreamedWrite::fail(const QString &reason) const
{
    throw Failure(QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(m_path).absoluteFilePath(), reason));
}

QStringList read(const QString &path, TextEncoding *encoding)
{
    const QByteArray bytes = readBytes(path);
    // The cut comes first, so bytes after the NUL cannot sway the detection.
    const DecodedText decoded = decodeDetected(untilNul(bytes));
    if (encoding) *encoding = decoded.encoding;
    return splitLines(decoded.text);
}

QByteArray toBytes(const QStringList &lines, TextEncoding encoding)
{
    QString text;
    qsizetype size = 0;
    // Counts two more units per line for its CR LF. An empty list gives no text, while a list of
    // one empty line gives a single CR LF.
    for (const QString &line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encodeText(text, encoding);
}

void write(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    writeBytes(path, toBytes(lines, encoding));
}

} // namespace TextListFile
