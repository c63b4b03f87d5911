#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Exact search and replace over the document text. Positions of the QString
// forms count UTF-16 units, as the editor's selection does (a CR LF counting two).
namespace TextSearch {

// The match a find request selects: the first occurrence at or after `from`,
// else the first occurrence in the whole text; -1 when the text holds none.
// An empty search text has no occurrence.
qsizetype findNext(QStringView text, QStringView search, qsizetype from);

struct Replaced {
    qsizetype replacements = 0;
    qint64 caret = -1;              // just after the last replacement
    bool stoppedAtCapacity = false; // a replacement was left out because the text would not fit
};

// Replaces the first occurrence again and again, each time searching the
// text left by the previous replacement from its beginning, until none is
// left. A new occurrence can only begin less than one search-text length
// before the last replacement, so the scan resumes there and the whole run
// is one left-to-right pass over the text.
// When the replacement contains the search text the repetition would never
// end; then each occurrence present at the start is replaced once, left to right.
// Either way no replacement is made that would take the text past
// capacityBytes; the run stops there.
// Works in place on UTF-8 text (equal UTF-8 bytes are equal characters);
// the caret counts bytes.
Replaced replaceAllUtf8(QByteArray &text, QByteArrayView search, QByteArrayView replacement,
                        qint64 capacityBytes);

struct ReplaceAllResult {
    QString text;                   // the text afterwards
    qsizetype replacements = 0;
    qsizetype caret = -1;           // UTF-16 units
    bool stoppedAtCapacity = false;
};

// The same on a QString; the capacity counts UTF-8 bytes.
ReplaceAllResult replaceAll(QStringView text, QStringView search, QStringView replacement, qint64 capacityUtf8);

// The number of UTF-16 units of a valid UTF-8 text.
qsizetype utf16Length(QByteArrayView utf8);

} // namespace TextSearch
