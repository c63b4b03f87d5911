#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// What the find and replace dialogs ask for besides the texts.
struct SearchOptions {
    bool matchCase = true;
    bool wholeWord = false;
    bool regularExpression = false;
    bool down = true;

    // Exact search: a character for a character, the same case.
    bool exact() const { return matchCase && !wholeWord && !regularExpression; }
};

// Search and replace over the document text, without the editor. Positions of
// the QString forms count UTF-16 units, as the editor's selection does (a CR LF
// counting two).
namespace TextSearch {

// A search text as a regular expression (Perl syntax; \w, \b and the case
// option know Cyrillic letters).
QRegularExpression regularExpression(const QString &pattern, bool matchCase);
// Why the expression cannot be used, in words for the user; nothing when it can.
std::optional<QString> regularExpressionProblem(const QRegularExpression &expression);

// The text that replaces a regular-expression match: \0 stands for the match and
// \1 to \9 for its groups (group(n) gives them), \a \b \f \n \r \t \v and \\ for
// their characters; any other backslash stays as it is.
QByteArray expandReplacement(QByteArrayView replacement, const std::function<QByteArray(int)> &group);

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
