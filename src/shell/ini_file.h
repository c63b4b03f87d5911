#pragma once
#include "text/text_codec.h"
#include <QString>
#include <QStringList>
#include <optional>

// An INI text file with the profile rules: sections and keys are found without
// regard to letter case; a value read is the text after the first "=", without
// the blanks around it and without one pair of enclosing quotes, at most 2047
// characters. Writing a key replaces its value where it stands, adds a missing
// key at the end of its section and a missing section at the end of the file,
// and keeps every other line byte for byte (stray bytes and line ends
// included). Each write reaches the disk at once.
class IniFile {
public:
    static constexpr int MaxValueLength = 2047;

    // Reads the file; a missing file is an empty one. Throws Failure when the
    // file exists but cannot be read.
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    QStringList lines() const { return m_lines; }

    // The value of the key, or nothing when the section or key is absent.
    std::optional<QString> value(QStringView section, QStringView key) const;
    QString readString(QStringView section, QStringView key, const QString &fallback) const;
    qint32 readInteger(QStringView section, QStringView key, qint32 fallback) const;

    // Sets the key and writes the whole file; throws Failure
    // "Unable to write to <path>. <the system's reason>" when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    // Sets the keys of one section in order, then writes the whole file once.
    void writeStrings(const QString &section, const QList<std::pair<QString, QString>> &keysAndValues);

    // Decimal with an optional sign, or hexadecimal after "0x" or "$" (32 bits,
    // wrapping into the negative half); anything else gives nothing.
    static std::optional<qint32> parseInteger(QStringView text);

private:
    struct Found {
        qsizetype sectionLine = -1; // the section's header line
        qsizetype keyLine = -1;     // the key's line within the section
        qsizetype lastLine = -1;    // the section's last line that is not blank
    };
    Found find(QStringView section, QStringView key) const;
    void setString(const QString &section, const QString &key, const QString &value);
    void setLine(qsizetype index, const QString &text);
    void insertLine(qsizetype index, const QString &text);
    QByteArray lineBreakOf(qsizetype index) const;
    QByteArray fileBytes(TextEncoding encoding) const;
    void save();

    QString m_path;
    QStringList m_lines;
    // Each line's bytes as read, line end included; empty for a line written
    // since. A line that was not changed is written back from these bytes.
    QList<QByteArray> m_lineBytes;
    QList<bool> m_lineChanged;
    QByteArray m_byteOrderMark;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    QString m_lineBreak = QStringLiteral("\r\n");
};
