#pragma once
#include "base/outcome.h"
#include "text/text_codec.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What a recovery copy says about the text it holds.
struct RecoveryCopyHeader {
    QDateTime saved;   // when the copy was made
    QString savePath;  // the document's save path then; empty for a document never saved
    QString encoding;  // the document's encoding: "windows-1251", "UTF-8" or "UTF-8 BOM"
    QString lineEnds;  // the editor's line break: "CRLF", "LF" or "CR"
    qint64 characters = 0; // UTF-16 units, as the status bar counts them
    qint64 bytes = 0;      // bytes of the UTF-8 text that follows
    qint64 caret = -1;     // the caret's byte in that text; -1 when not known
};

// One text kept for recovery, in one file written whole:
//   line 1  "tagloom-recovery 1"
//   line 2  the header as one JSON object: {"saved": ISO 8601 UTC with milliseconds,
//           "savePath", "encoding", "lineEnds", "characters", "bytes", "caret"}
//   then    exactly "bytes" bytes: the document's text in UTF-8, as the editor
//           holds it (line breaks as they are), nothing after it.
namespace RecoveryCopyFile {

// header.bytes is taken from utf8. Fails with the system's reason.
Outcome write(const QString &path, RecoveryCopyHeader header, QByteArrayView utf8);

struct Peek {
    RecoveryCopyHeader header;
    QByteArray start; // the text's first bytes, at most startBytes
};
// The header and the start of the text; nothing when the file is no recovery copy.
std::optional<Peek> peek(const QString &path, qint64 startBytes = 4096);

struct Contents {
    RecoveryCopyHeader header;
    QByteArray utf8;
};
// The whole copy; on failure nothing, with the reason in *failure.
std::optional<Contents> read(const QString &path, QString *failure);

QString encodingName(TextEncoding encoding);
std::optional<TextEncoding> encodingFromName(const QString &name);

} // namespace RecoveryCopyFile
