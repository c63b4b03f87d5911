/*
 * Finds text in the editing component and reports matches as byte positions. A search ends either
 * in a byte search over the range or in an expression run over one line at a time, whose UTF-16
 * offsets are then counted back into bytes. Direction comes from the order of the two positions
 * given, and whole words are checked by the component after a candidate is found. The expression
 * path also remembers its last accepted match, which replacementFor() reads, so a replacement must
 * be asked for before the next search.
 */
#include "editor/document_search.h"
#include "platform/failure.h"
#include <Qsci/qsciscintillabase.h>

namespace {
using Base = QsciScintillaBase;

// UTF-8 bytes of UTF-16 text.
qint64 utf8Length(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Each half of a surrogate pair counts 2, which makes the 4 bytes of the whole character.
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
    }
    return bytes;
}

// Byte positions of UTF-16 offsets of one line, counted forwards from the last one asked.
class LinePositions {
public:
    LinePositions(const QString &text, qint64 lineStart) : m_text(text), m_byte(lineStart) {}
    qint64 at(qsizetype unit)
    {
        // Going back subtracts the bytes counted so far. In a line "aéb" starting at byte 100,
        // at(2) gives 103; at(1) after it returns to 100 and gives 101.
        if (unit < m_unit) { // back to the line's start
            m_byte -= utf8Length(QStringView(m_text).first(m_unit));
            m_unit = 0;
        }
        m_byte += utf8Length(QStringView(m_text).sliced(m_unit, unit - m_unit));
        m_unit = unit;
        return m_byte;
    }

private:
    // A reference, so the string must outlive this object; a temporary would leave it dangling.
    const QString &m_text;
    qsizetype m_unit = 0;
    qint64 m_byte;
};
} // namespace

struct DocumentSearch::Line {
    qint64 start = 0; // bytes, the line break left out
    qint64 end = 0;
    // Points into the component's own buffer and holds only until the text changes, while text
    // below is a decoded copy.
    QByteArrayView bytes;
    QString text;
};

DocumentSearch::DocumentSearch(const QsciScintillaBase &editor, const QString &search, const SearchOptions &options)
    : m_editor(editor), m_pattern(search.toUtf8()), m_options(options)
{
    if (options.regularExpression) {
        m_expression = TextSearch::regularExpression(search, options.matchCase);
        // Both texts go in with one arg call, so a "%2" inside the expression is not taken for the
        // place of the reason.
        if (const std::optional<QString> problem = TextSearch::regularExpressionProblem(m_expression))
            throw Failure(QStringLiteral("Регулярное выражение %1 записано с ошибкой: %2").arg(search, *problem));
    } else if (!options.matchCase) {
        // Without its case, a text is looked for as the expression of its own characters.
        m_expression = TextSearch::regularExpression(QRegularExpression::escape(search), false);
    }
    // A plain search that minds its case leaves the expression empty. An empty expression is still
    // a valid one, so the pattern has to be tested too.
    m_byExpression = m_expression.isValid() && !m_expression.pattern().isEmpty();
}

qint64 DocumentSearch::length() const { return m_editor.SendScintilla(Base::SCI_GETLENGTH); }

qint64 DocumentSearch::after(qint64 position) const
{
    return m_editor.SendScintilla(Base::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
}

qint64 DocumentSearch::before(qint64 position) const
{
    return m_editor.SendScintilla(Base::SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
}

bool DocumentSearch::wholeWordAt(const Match &match) const
{
    return m_editor.SendScintilla(Base::SCI_ISRANGEWORD, static_cast<unsigned long>(match.start),
                                  static_cast<long>(match.end));
}

std::optional<DocumentSearch::Match> DocumentSearch::find(qint64 from, qint64 to) const
{
    if (m_pattern.isEmpty())
        return std::nullopt;
    return m_byExpression ? findExpression(from, to) : findPlain(from, to);
}

// Views the range in place without copying it; the view must not be kept across a change of the
// text.
QByteArrayView DocumentSearch::bytes(qint64 from, qint64 to) const
{
    if (to <= from)
        return {};
    return QByteArrayView(reinterpret_cast<const char *>(m_editor.SendScintilla(
                              Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from))),
                          to - from);
}

// Equal UTF-8 bytes are equal characters, and a valid text matches only at
// character boundaries: the bytes are searched as they lie in the component.
std::optional<DocumentSearch::Match> DocumentSearch::findPlain(qint64 from, qint64 to) const
{
    const bool forwards = from <= to;
    const qint64 low = std::min(from, to);
    const QByteArrayView range = bytes(low, std::max(from, to));
    // From the last byte: Qt 6.4 reads one byte past the view when told to start at its end.
    qsizetype at = forwards ? range.indexOf(m_pattern) : range.lastIndexOf(m_pattern, range.size() - 1);
    while (at >= 0) {
        const Match match{low + at, low + at + m_pattern.size()};
        if (!m_options.wholeWord || wholeWordAt(match))
            return match;
        // Only a candidate that is no whole word gets here. The next try starts one byte on, not
        // past the candidate, as the two may overlap: for "a a" in "ba a a", 1 to 4 is refused and
        // 3 to 6 found. Backwards, 0 ends the search, because lastIndexOf takes -1 as the end of
        // the range and would start over.
        if (forwards)
            at = range.indexOf(m_pattern, at + 1);
        else
            at = at > 0 ? range.lastIndexOf(m_pattern, at - 1) : -1;
    }
    return std::nullopt;
}

DocumentSearch::Line DocumentSearch::lineAt(qint64 line) const
{
    Line result;
    result.start = m_editor.SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    result.end = m_editor.SendScintilla(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const qint64 size = result.end - result.start;
    if (size > 0) {
        const auto *bytes = reinterpret_cast<const char *>(m_editor.SendScintilla(
            Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(result.start), static_cast<long>(size)));
        result.bytes = QByteArrayView(bytes, size);
    }
    result.text = QString::fromUtf8(result.bytes);
    return result;
}

// The first (or last) match of the line that lies in [low, high].
std::optional<DocumentSearch::Match> DocumentSearch::matchInLine(qint64 line, qint64 low, qint64 high, bool first) const
{
    const Line text = lineAt(line);
    const qint64 from = std::max(text.start, low);
    const qint64 to = std::min(text.end, high);
    // Happens when the range begins inside the line break, between CR and LF. Equal positions go
    // on, since an empty match may lie there.
    if (from > to)
        return std::nullopt;
    LinePositions positions(text.text, text.start);
    const qsizetype offset = TextSearch::utf16Length(text.bytes.first(from - text.start));
    std::optional<Match> found;
    // The whole line is given with an offset, not a cut line, so that ^ and lookbehind still see
    // what stands before the range.
    QRegularExpressionMatchIterator matches = m_expression.globalMatch(text.text, offset);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const Match candidate{positions.at(match.capturedStart()), positions.at(match.capturedEnd())};
        // Matches come left to right, so later ones end no earlier. A match running past the range
        // is not shortened to fit: \w+ over the first 3 bytes of "abcdef" finds nothing.
        if (candidate.end > to)
            break;
        if (m_options.wholeWord && !wholeWordAt(candidate))
            continue;
        found = candidate;
        // Set together with found, so the groups kept are those of the match returned, also when
        // the last one of the line is wanted.
        m_lastMatch = match;
        if (first)
            break;
    }
    return found;
}

std::optional<DocumentSearch::Match> DocumentSearch::findExpression(qint64 from, qint64 to) const
{
    const bool forwards = from <= to;
    const qint64 low = std::min(from, to);
    const qint64 high = std::max(from, to);
    const qint64 firstLine = m_editor.SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(low));
    const qint64 lastLine = m_editor.SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(high));
    // Backwards takes the lines from the last to the first, and matchInLine() then gives the last
    // match within the line.
    for (qint64 i = 0; i <= lastLine - firstLine; ++i) {
        const qint64 line = forwards ? firstLine + i : lastLine - i;
        if (const std::optional<Match> match = matchInLine(line, low, high, forwards))
            return match;
    }
    return std::nullopt;
}

std::optional<DocumentSearch::Match> DocumentSearch::next(qint64 selectionStart, qint64 selectionEnd) const
{
    const qint64 end = length();
    const bool caretOnly = selectionStart == selectionEnd;
    std::optional<Match> match;
    if (m_options.down) {
        match = find(selectionEnd, end);
        // An empty match at the caret is where the caret already stands.
        if (match && caretOnly && *match == Match{selectionEnd, selectionEnd})
            match = selectionEnd < end ? find(after(selectionEnd), end) : std::nullopt;
        // Wraps round to the whole text, so the selected match itself can be found again. From
        // position 0 the first search has already covered everything.
        return match || selectionEnd == 0 ? match : find(0, end);
    }
    match = find(selectionStart, 0);
    if (match && caretOnly && *match == Match{selectionStart, selectionStart})
        match = selectionStart > 0 ? find(before(selectionStart), 0) : std::nullopt;
    return match || selectionStart == end ? match : find(end, 0);
}

bool DocumentSearch::isMatch(qint64 start, qint64 end) const
{
    // The search is held to the range itself and, for an expression, leaves the groups of the
    // match it finds ready for replacementFor().
    const std::optional<Match> match = find(start, end);
    return match && *match == Match{start, end};
}

QByteArray DocumentSearch::replacementFor(QByteArrayView replacement) const
{
    // Tests the option, not m_byExpression: a plain text searched without its case also runs as an
    // expression, yet its replacement goes in as written.
    if (!m_options.regularExpression)
        return replacement.toByteArray();
    return TextSearch::expandReplacement(replacement, [this](int group) { return m_lastMatch.captured(group).toUtf8(); });
}

void DocumentSearch::eachMatch(QByteArrayView replacement,
                               const std::function<bool(const Match &, const QByteArray &)> &visit) const
{
    if (m_pattern.isEmpty())
        return;
    // The length, and the line count below, are read once before the first visit, so visit must
    // leave the text unchanged while the matches are being listed.
    const qint64 end = length();
    if (!m_byExpression) {
        for (qint64 from = 0; from < end;) {
            const std::optional<Match> match = findPlain(from, end);
            if (!match || !visit(*match, replacement.toByteArray()))
                return;
            // Going on from the end keeps matches apart: "aa" in "aaa" is visited once, at 0. The
            // pattern is not empty here, so each round moves forward.
            from = match->end;
        }
        return;
    }
    const qint64 lines = m_editor.SendScintilla(Base::SCI_GETLINECOUNT);
    for (qint64 line = 0; line < lines; ++line) {
        const Line text = lineAt(line);
        LinePositions positions(text.text, text.start);
        QRegularExpressionMatchIterator matches = m_expression.globalMatch(text.text);
        while (matches.hasNext()) {
            // Stored before visiting because replacementFor() expands the groups from it.
            m_lastMatch = matches.next();
            const Match match{positions.at(m_lastMatch.capturedStart()), positions.at(m_lastMatch.capturedEnd())};
            if (m_options.wholeWord && !wholeWordAt(match))
                continue;
            if (!visit(match, replacementFor(replacement)))
                return;
        }
    }
}
