#pragma once
#include "editor/text_search.h"
#include <QByteArray>
#include <QRegularExpression>
#include <functional>
#include <optional>

class QsciScintillaBase;

// A search in the editing component's own text, never copied out of it whole,
// with the case and whole-word options. A plain text compared with its case is
// looked for in the component's bytes as they lie; a regular expression, or a
// text compared without its case, one line at a time, each line read in place
// (a match never spans lines; ^ and $ are a line's ends). Positions are bytes
// of the component's UTF-8 text.
class DocumentSearch {
public:
    struct Match {
        qint64 start = 0;
        qint64 end = 0;
        bool operator==(const Match &) const = default;
    };

    // Throws Failure, saying why, when a regular expression cannot be used.
    DocumentSearch(const QsciScintillaBase &editor, const QString &search, const SearchOptions &options);

    // The first match in [from, to) when from <= to; the last one in [to, from)
    // when from > to. An empty search text has none.
    std::optional<Match> find(qint64 from, qint64 to) const;
    // The match a find request selects after (down) or before (up) the
    // selection, else the first (down) or last (up) one of the whole text.
    std::optional<Match> next(qint64 selectionStart, qint64 selectionEnd) const;
    // True when [start, end) is the match a search from start finds.
    bool isMatch(qint64 start, qint64 end) const;
    // What the replacement becomes for the match found last: with a regular
    // expression its groups go in (TextSearch::expandReplacement).
    QByteArray replacementFor(QByteArrayView replacement) const;
    // Every match of the text, left to right, with what the replacement
    // becomes for it, until visit returns false.
    void eachMatch(QByteArrayView replacement,
                   const std::function<bool(const Match &match, const QByteArray &replaced)> &visit) const;

private:
    struct Line;
    std::optional<Match> findPlain(qint64 from, qint64 to) const;
    std::optional<Match> findExpression(qint64 from, qint64 to) const;
    std::optional<Match> matchInLine(qint64 line, qint64 low, qint64 high, bool first) const;
    QByteArrayView bytes(qint64 from, qint64 to) const;
    Line lineAt(qint64 line) const;
    bool wholeWordAt(const Match &match) const;
    qint64 length() const;
    qint64 after(qint64 position) const;
    qint64 before(qint64 position) const;

    const QsciScintillaBase &m_editor;
    QByteArray m_pattern; // UTF-8
    SearchOptions m_options;
    QRegularExpression m_expression; // a regular expression, or a plain text searched without its case
    bool m_byExpression = false;
    mutable QRegularExpressionMatch m_lastMatch;
};
