/*
 * Finds the fields of one line of delimited text, and guesses the separator from the first line.
 * Both work on units held in memory that may stop in mid-line: split then asks to be called again
 * from the line's start with more units, while count carries its state over to the next piece. The
 * separator has to be known before any line is split.
 */
#include "tables/csv_line.h"
#include <algorithm>

namespace {
template <typename Unit>
bool isLineBreak(Unit unit)
{
    return unit == Unit('\r') || unit == Unit('\n');
}
} // namespace

// For a,"b""c" with CR LF the spans are 0-1, 3-5 and 6-7, fieldEnds is 1, 3 and length is 10.
// After false the spans and field ends may be partial and must not be used.
template <typename Unit>
bool CsvLine::split(const Unit *begin, const Unit *end, bool last, Unit separator)
{
    spans.clear();
    fieldEnds.clear();
    length = 0;
    const Unit *p = begin;
    const auto addSpan = [&](const Unit *from, const Unit *to) {
        if (from != to) spans.push_back({from - begin, to - begin});
    };
    // Steps over CR LF, CR or LF at p; false when a CR is the last unit held.
    const auto skipLineBreak = [&] {
        // An LF may follow in the units not yet held; ending the line here would leave it to be
        // read as a blank line.
        if (*p == Unit('\r') && ++p == end && !last) return false;
        if (p < end && *p == Unit('\n')) ++p;
        return true;
    };

    if (p == end) return last;
    if (isLineBreak(*p)) {
        if (!skipLineBreak()) return false;
        length = p - begin;
        return true;
    }
    // Each turn takes one field and starts with p before end, so reading *p is valid.
    for (;;) {
        if (*p == Unit('"')) {
            ++p;
            for (;;) {
                const Unit *quote = std::find(p, end, Unit('"'));
                if (quote == end) { // unterminated: the rest of the text
                    if (!last) return false;
                    addSpan(p, end);
                    p = end;
                    break;
                }
                // This quote may be the first half of a doubled one, which only the next unit can
                // tell.
                if (quote + 1 == end && !last) return false;
                if (quote + 1 < end && quote[1] == Unit('"')) {
                    // The span takes in the first quote of the pair and p skips the second, so the
                    // field keeps one.
                    addSpan(p, quote + 1);
                    p = quote + 2;
                    continue;
                }
                addSpan(p, quote);
                p = quote + 1;
                break;
            }
        }
        // Unquoted text, or anything after a closing quote, up to the separator or line end.
        const Unit *start = p;
        while (p < end && *p != separator && !isLineBreak(*p)) ++p;
        if (p == end && !last) return false;
        addSpan(start, p);
        fieldEnds.push_back(qsizetype(spans.size()));
        if (p == end) break;
        if (*p == separator) {
            // At the end of the text "a," has two fields: fieldEnds is 1, 1 and the second has no
            // spans.
            if (++p == end) {
                if (!last) return false;
                fieldEnds.push_back(qsizetype(spans.size())); // an empty last field
                break;
            }
            continue;
        }
        if (!skipLineBreak()) return false;
        break;
    }
    length = p - begin;
    return true;
}

template <typename Unit>
bool CsvSeparatorCount::count(const Unit *begin, const Unit *end)
{
    for (const Unit *p = begin; p < end; ++p) {
        const Unit c = *p;
        // A doubled quote flips the flag twice and so leaves it as it was, even when the pair is
        // divided between two pieces.
        if (c == Unit('"')) m_quoted = !m_quoted;
        else if (m_quoted) continue;
        else if (isLineBreak(c)) return false;
        else if (c == Unit(',')) ++m_commas;
        else if (c == Unit(';')) ++m_semicolons;
        else if (c == Unit('\t')) ++m_tabs;
    }
    return true;
}

// A comma wins any tie for the highest count, and a semicolon wins over a tab: 2 semicolons, 2
// tabs and 1 comma give a semicolon.
char CsvSeparatorCount::separator() const
{
    if (m_semicolons > m_commas && m_semicolons >= m_tabs) return ';';
    if (m_tabs > m_commas && m_tabs > m_semicolons) return '\t';
    return ',';
}

// The template bodies are visible only in this file, so a further unit type needs its own
// instantiations here to link.
template bool CsvLine::split(const char *, const char *, bool, char);
template bool CsvLine::split(const char16_t *, const char16_t *, bool, char16_t);
template bool CsvSeparatorCount::count(const char *, const char *);
template bool CsvSeparatorCount::count(const char16_t *, const char16_t *);
