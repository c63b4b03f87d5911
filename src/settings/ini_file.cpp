#include "settings/ini_file.h"
#include "text/text_list_file.h"
#include "text/whole_file_write.h"
#include "text/system_reason.h"
#include "base/failure.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

// The name of a section header line ("[name]"), or nothing.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView text = line.trimmed();
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    return (close < 0 ? text.sliced(1) : text.sliced(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing for blank, comment and other lines.
std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QStringView key = line.first(equals).trimmed();
    if (key.isEmpty() || key.startsWith(u';') || key.startsWith(u'['))
        return std::nullopt;
    return key;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// A value written so that reading it back gives the same text: line breaks
// cannot live in a line, and blanks or quotes at the ends would be stripped.
QString storedValue(const QString &value)
{
    QString text = value;
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    const bool needsQuotes = !text.isEmpty()
        && (text.front().isSpace() || text.back().isSpace()
            || (text.size() > 1 && isQuote(text.front()) && text.back() == text.front()));
    return needsQuotes ? u'"' + text + u'"' : text;
}

bool fits1251(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (!windows1251Holds(c))
            return false;
    return true;
}

// The bytes split after each line end (CR LF, lone CR or lone LF); a last
// line without a line end is kept as it is.
QList<QByteArray> splitAfterLineEnds(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.append(bytes.sliced(start, i + 1 - start).toByteArray());
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

QByteArrayView withoutLineEnd(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == '\r' || line.back() == '\n'))
        line.chop(1);
    return line;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    if (!QFileInfo::exists(m_path))
        return;
    const QByteArray bytes = TextListFile::readBytes(m_path);
    // Every byte is kept, a stray NUL included, so that writing loses nothing.
    // Line ends are plain ASCII bytes in both encodings, so the bytes are
    // split first and each line decoded alone: its bytes stay at hand.
    m_encoding = detectEncoding(bytes);
    const QByteArrayView body = withoutBom(bytes, m_encoding);
    m_byteOrderMark = QByteArrayView(bytes).first(bytes.size() - body.size()).toByteArray();
    const qsizetype firstBreak = body.indexOf('\n');
    if (firstBreak >= 0 && (firstBreak == 0 || body[firstBreak - 1] != '\r'))
        m_lineBreak = QStringLiteral("\n");
    m_lineBytes = splitAfterLineEnds(body);
    const TextEncoding lineEncoding = m_encoding == TextEncoding::Windows1251 ? m_encoding : TextEncoding::Utf8;
    for (const QByteArray &line : std::as_const(m_lineBytes)) {
        m_lines.append(decodeText(withoutLineEnd(line), lineEncoding));
        m_lineChanged.append(false);
    }
}

void IniFile::setLine(qsizetype index, const QString &text)
{
    m_lines[index] = text;
    m_lineChanged[index] = true;
}

void IniFile::insertLine(qsizetype index, const QString &text)
{
    m_lines.insert(index, text);
    m_lineBytes.insert(index, QByteArray());
    m_lineChanged.insert(index, true);
}

// The line end written after a changed or new line: the one it had, or the
// file's own.
QByteArray IniFile::lineBreakOf(qsizetype index) const
{
    const QByteArray &line = m_lineBytes[index];
    const QByteArrayView content = withoutLineEnd(line);
    if (content.size() < line.size())
        return line.sliced(content.size());
    return m_lineBreak.toLatin1();
}

QByteArray IniFile::fileBytes(TextEncoding encoding) const
{
    if (encoding != m_encoding) {
        // A new encoding for the whole file: every line is written anew.
        QString text;
        for (const QString &line : m_lines)
            text += line + m_lineBreak;
        return encodeText(text, encoding);
    }
    const TextEncoding lineEncoding = encoding == TextEncoding::Windows1251 ? encoding : TextEncoding::Utf8;
    QByteArray bytes = m_byteOrderMark;
    if (encoding == TextEncoding::Utf8WithBom && bytes.isEmpty())
        bytes = QByteArray("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!m_lineChanged[i]) {
            bytes += m_lineBytes[i];
            // A last line without a line end that is no longer the last gets one.
            if (i + 1 < m_lines.size() && withoutLineEnd(m_lineBytes[i]).size() == m_lineBytes[i].size())
                bytes += m_lineBreak.toLatin1();
            continue;
        }
        bytes += encodeText(m_lines[i], lineEncoding);
        bytes += lineBreakOf(i);
    }
    return bytes;
}

IniFile::Found IniFile::find(QStringView section, QStringView key) const
{
    Found found;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (const auto name = sectionName(line)) {
            if (inside)
                break; // the first section of that name is the one used
            inside = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                found.sectionLine = found.lastLine = i;
            continue;
        }
        if (!inside)
            continue;
        if (!line.trimmed().isEmpty())
            found.lastLine = i;
        if (found.keyLine < 0) {
            const auto name = keyName(line);
            if (name && name->compare(key, Qt::CaseInsensitive) == 0)
                found.keyLine = i;
        }
    }
    return found;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const Found found = find(section, key);
    if (found.keyLine < 0)
        return std::nullopt;
    const QString &line = m_lines[found.keyLine];
    QStringView text = QStringView(line).sliced(line.indexOf(u'=') + 1).trimmed();
    if (text.size() > 1 && isQuote(text.front()) && text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    return text.first(qMin<qsizetype>(text.size(), MaxValueLength)).toString();
}

QString IniFile::readString(QStringView section, QStringView key, const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

qint32 IniFile::readInteger(QStringView section, QStringView key, qint32 fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

std::optional<qint32> IniFile::parseInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
            : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
            : -1;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        if (magnitude > (negative ? 2147483648ull : 2147483647ull))
            return std::nullopt;
        return static_cast<qint32>(negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude));
    }
    const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
    return negative ? static_cast<qint32>(0u - static_cast<quint32>(bits)) : bits;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    setString(section, key, value);
    save();
}

void IniFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &keysAndValues)
{
    for (const auto &[key, value] : keysAndValues)
        setString(section, key, value);
    save();
}

void IniFile::setString(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + u'=' + storedValue(value);
    const Found found = find(section, key);
    if (found.keyLine >= 0) {
        const QString &old = m_lines[found.keyLine];
        setLine(found.keyLine, old.first(old.indexOf(u'=')).trimmed() + u'=' + storedValue(value));
    } else if (found.sectionLine >= 0) {
        insertLine(found.lastLine + 1, line);
    } else {
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), line);
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::save()
{
    const auto failure = [this](const QString &reason) {
        return Failure(QStringLiteral("Unable to write to %1. %2").arg(m_path, reason));
    };
    TextEncoding encoding = m_encoding;
    if (encoding == TextEncoding::Windows1251 && !fits1251(m_lines.join(QString())))
        encoding = TextEncoding::Utf8;
    const QByteArray bytes = fileBytes(encoding);

    const QFileInfo info(m_path);
    errno = 0;
    if (!QDir().mkpath(info.absolutePath()))
        // A file where a folder of the path should be leaves EEXIST behind.
        throw failure(systemReason(errno && errno != EEXIST ? errno : ENOTDIR));
    // A file that may be written in a folder that may not still takes the write.
    if (const Outcome written = WholeFileWrite::write(m_path, bytes, WholeFileWrite::DirectFallback::Allowed);
        written.failed())
        throw failure(written.reason());
    if (encoding != m_encoding) {
        // Every line now stands in the file in its new encoding.
        m_encoding = encoding;
        m_byteOrderMark.clear();
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            m_lineBytes[i] = encodeText(m_lines[i], encoding) + m_lineBreak.toLatin1();
            m_lineChanged[i] = false;
        }
    }
}
