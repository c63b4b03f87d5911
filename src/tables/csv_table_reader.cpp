#include "text/text_codec.h"
#include "text/text_list_file.h"
#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QFile>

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
    CsvParser(const QString &text, QChar separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_at >= m_text.size(); }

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

    const QString &m_text;
    QChar m_separator;
    qsizetype m_at = 0;
};

class CsvTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }

    TableData read(const QString &path, const QString &) override
    {
        const QByteArray bytes = TextListFile::readBytes(path);
        const QString text = decodeDetected(TextListFile::untilNul(bytes)).text;

        CsvParser parser(text, separatorOf(text));
        QStringList header;
        while (header.isEmpty() && !parser.atEnd()) header = parser.nextRow();
        if (header.isEmpty())
            throw Failure(QStringLiteral("File \"%1\" holds no field names on its first line").arg(path));

        TableData data;
        for (const QString &name : header) data.fields.append({name.trimmed(), TableField::Text});
        const qsizetype width = header.size();
        while (!parser.atEnd()) {
            const QStringList row = parser.nextRow();
            if (row.isEmpty()) continue;
            QList<QVariant> record(width);
            for (qsizetype i = 0; i < width && i < row.size(); ++i)
                if (!row.at(i).isEmpty()) record[i] = row.at(i);
            data.records.append(std::move(record));
        }
        return data;
    }
};
} // namespace

std::unique_ptr<TableReader> makeCsvTableReader()
{
    return std::make_unique<CsvTableReader>();
}
