#include "text/text_codec.h"
#include "text/text_list_file.h"
#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QFile>
#include <QStringDecoder>

namespace {

// The separator of the header line: the most frequent of comma, semicolon and
// tab outside quotes; a comma when there is none.
QChar separatorOf(const QString &text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r')) break;
        else if (!quoted && c == u',') ++commas;
        else if (!quoted && c == u';') ++semicolons;
        else if (!quoted && c == u'\t') ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs) return u';';
    if (tabs > commas && tabs > semicolons) return u'\t';
    return u',';
}

// Splits delimited text into rows of fields. A quoted field may hold the
// separator, line breaks and doubled quotes; a row ends at CR LF, LF or CR.
class CsvParser {
public:
    CsvParser(QString text, QChar separator) : m_text(std::move(text)), m_separator(separator) {}
    const QString &text() const { return m_text; }

    bool atEnd() const { return m_at >= m_text.size(); }
    qsizetype at() const { return m_at; }
    void moveTo(qsizetype at) { m_at = at; }

    // The next row; an empty list for a line with nothing on it.
    QStringList nextRow()
    {
        QStringList row;
        if (atEnd()) return row;
        if (lineBreakAt(m_at)) {
            skipLineBreak();
            return row;
        }
        for (;;) {
            row.append(nextField());
            if (atEnd()) break;
            if (m_text.at(m_at) == m_separator) {
                ++m_at;
                if (atEnd()) {
                    row.append(QString());
                    break;
                }
                continue;
            }
            skipLineBreak();
            break;
        }
        return row;
    }

private:
    bool lineBreakAt(qsizetype at) const
    {
        return at < m_text.size() && (m_text.at(at) == u'\r' || m_text.at(at) == u'\n');
    }

    void skipLineBreak()
    {
        if (m_at < m_text.size() && m_text.at(m_at) == u'\r') ++m_at;
        if (m_at < m_text.size() && m_text.at(m_at) == u'\n') ++m_at;
    }

    QString nextField()
    {
        QString field;
        if (m_at < m_text.size() && m_text.at(m_at) == u'"') {
            ++m_at;
            for (;;) {
                const qsizetype quote = m_text.indexOf(u'"', m_at);
                if (quote < 0) { // unterminated: the rest of the file
                    field += QStringView(m_text).mid(m_at);
                    m_at = m_text.size();
                    return field;
                }
                field += QStringView(m_text).mid(m_at, quote - m_at);
                m_at = quote + 1;
                if (m_at < m_text.size() && m_text.at(m_at) == u'"') {
                    field += u'"';
                    ++m_at;
                    continue;
                }
                break;
            }
        }
        // Unquoted text, or anything after a closing quote, up to the separator or line end.
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text.at(m_at) != m_separator && !lineBreakAt(m_at)) ++m_at;
        field += QStringView(m_text).mid(start, m_at - start);
        return field;
    }

    QString m_text;
    QChar m_separator;
    qsizetype m_at = 0;
};

// The rows after the header line; every field is text. The decoded file is
// held whole while it is read.
class CsvRows : public TableRows {
public:
    explicit CsvRows(const QString &path) : CsvRows(path, decodedText(path)) {}

    CsvRows(const QString &path, const QString &text) : m_parser(text, separatorOf(text))
    {
        QStringList header;
        while (header.isEmpty() && !m_parser.atEnd()) header = m_parser.nextRow();
        if (header.isEmpty())
            throw Failure(QStringLiteral("File \"%1\" holds no field names on its first line").arg(path));
        for (const QString &name : header) m_fields.append({name.trimmed(), TableField::Text});
    }

    bool next() override
    {
        for (;;) {
            if (m_parser.atEnd()) {
                m_row.clear();
                return false;
            }
            m_current = m_parser.at();
            m_row = m_parser.nextRow();
            if (!m_row.isEmpty()) return true;
        }
    }

    std::optional<qint64> position() const override { return m_current; }

    void seek(qint64 position) override
    {
        m_parser.moveTo(position);
        m_current = position;
        m_row = m_parser.nextRow();
    }

    TableValue value(int field) override
    {
        if (field < 0 || field >= m_row.size() || field >= m_fields.size()) return {};
        return TableValue::ofText(m_row.at(field));
    }

private:
    static QString decodedText(const QString &path)
    {
        const QByteArray bytes = TextListFile::readBytes(path);
        // UTF-16 (named by its byte-order mark) is read up to its first NUL character.
        const bool littleEndian = bytes.startsWith("\xFF\xFE");
        if (littleEndian || bytes.startsWith("\xFE\xFF")) {
            QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            QString text = decoder.decode(bytes);
            const qsizetype nul = text.indexOf(QChar(0));
            if (nul >= 0) text.truncate(nul);
            return text;
        }
        return decodeDetected(TextListFile::untilNul(bytes)).text;
    }

    CsvParser m_parser;
    QStringList m_row;
    qint64 m_current = 0;
};

class CsvTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }

    std::unique_ptr<TableRows> open(const QString &path, const QString &) override
    {
        return std::make_unique<CsvRows>(path);
    }
};
} // namespace

std::unique_ptr<TableReader> makeCsvTableReader()
{
    return std::make_unique<CsvTableReader>();
}
