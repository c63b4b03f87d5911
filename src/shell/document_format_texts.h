#pragma once
#include "text/line_ends.h"
#include "text/text_codec.h"
#include <QList>
#include <QString>

// The names of encodings and line ends as the menus and the status show them.
namespace DocumentFormatTexts {

// The four encodings a user chooses from, in menu order; UTF-8 stands for
// UTF-8 with a byte-order mark too.
QList<TextEncoding> choosableEncodings();

// "windows-1251", "UTF-8", "KOI8-R", "CP866"; UTF-8 with a mark is "UTF-8".
QString encodingName(TextEncoding encoding);
// "CR LF", "LF".
QString lineEndsName(LineEnds ends);
// What the status shows, e.g. "windows-1251 · CR LF"; a mark shows as "UTF-8 BOM".
QString statusText(TextEncoding encoding, LineEnds ends);

// The choosable encoding a document's encoding counts as (UTF-8 with a mark as UTF-8).
TextEncoding choiceOf(TextEncoding encoding);

QString saveInCaption(TextEncoding encoding);   // "Сохранять в KOI8-R"
QString reopenInCaption(TextEncoding encoding); // "Открыть заново в KOI8-R"
QString noFileText(TextEncoding encoding);
// The modified text is kept for recovery in recoveryFolder before the file is read again.
QString reopenModifiedText(const QString &fileName, TextEncoding encoding, const QString &recoveryFolder);
// Reading the file in the encoding would replace some of its bytes with U+FFFD.
QString reopenUndecodableText(const QString &fileName, TextEncoding encoding, qint64 bytes);
// Writing a document whose reading replaced bytes with U+FFFD.
QString saveReplacedText(TextEncoding encoding, qint64 bytes);

} // namespace DocumentFormatTexts
