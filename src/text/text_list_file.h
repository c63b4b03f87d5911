#pragma once
#include "text/text_codec.h"
#include "text/whole_file_write.h"
#include <QStringList>

// The rules of the program's text list files: a line ends at CR LF, a lone CR
// or a lone LF; a final line break gives no empty last line; reading stops at
// the first NUL byte; written from a list, every line is followed by CR LF.
namespace TextListFile {

// The bytes before the first NUL.
QByteArrayView untilNul(QByteArrayView bytes);

QStringList splitLines(QStringView text);
// Every line break (CR LF, lone CR, lone LF) turned into CR LF; used by Load document.
QByteArray normaliseLineBreaks(QByteArrayView bytes);

// Whole file; throws Failure "Cannot open file "<path>". <reason>".
QByteArray readBytes(const QString &path);
// Atomic write; throws Failure "Cannot create file "<path>". <reason>".
void writeBytes(const QString &path, QByteArrayView bytes);

// Reads a list, detecting its encoding (reported through encoding when given).
QStringList read(const QString &path, TextEncoding *encoding = nullptr);
QByteArray toBytes(const QStringList &lines, TextEncoding encoding = TextEncoding::Windows1251);
void write(const QString &path, const QStringList &lines, TextEncoding encoding = TextEncoding::Windows1251);

// A file written chunk by chunk, appearing only when complete; failures are
// thrown as writeBytes throws them, the first failed chunk at once, so that
// a writer that would go on without end stops there. Dropped without commit,
// it writes nothing and leaves no temporary file.
class StreamedWrite {
public:
    explicit StreamedWrite(const QString &path);
    void append(QByteArrayView bytes);
    void commit();

private:
    [[noreturn]] void fail(const QString &reason) const;
    QString m_path;
    WholeFileWrite::Streaming m_stream;
};

} // namespace TextListFile
