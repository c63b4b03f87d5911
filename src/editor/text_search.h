#pragma once
#include <QString>
#include <QStringView>

// Exact search and replace over the document text. Positions count UTF-16
// units, as the editor's selection does (a CR LF counting two).
namespace TextSearch {

// The match a find request selects: the first occurrence at or after `from`,
// else the first occurrence in the whole text; -1 when the text holds none.
// An empty search text has no occurrence.
qsizetype findNext(QStringView text, QStringView search, qsizetype from);

struct ReplaceAllResult {
    QString text;                   // the text afterwards (empty when nothing was replaced)
    qsizetype replacements = 0;
    qsizetype caret = -1;           // just after the last replacement
    bool stoppedAtCapacity = false; // a replacement was left out because the text would not fit
};

// Replaces the first occurrence again and again, each time searching the
// text left by the previous replacement from its beginning, until none is
// left. A new occurrence can only begin less than one search-text length
// before the last replacement, so the text is rescanned from there and is
// built in one left-to-right pass.
// When the replacement contains the search text the repetition would never
// end; then each occurrence present at the start is replaced once, left to right.
// Either way no replacement is made that would take the text's UTF-8 size
// past capacityUtf8; the run stops there.
ReplaceAllResult replaceAll(QStringView text, QStringView search, QStringView replacement,
                            qint64 capacityUtf8);

// The size of the text in UTF-8 bytes.
qint64 utf8Length(QStringView text);

} // namespace TextSearch
