#pragma once
#include <QtGlobal>
#include <vector>

// One line of delimited text split into fields. A quoted field may hold the
// separator, line breaks and doubled quotes; text after its closing quote
// belongs to it too. A line ends at CR LF, LF or CR. Each field is one or
// more spans of the line's units, end to end: a doubled quote ends a span
// with its first quote. Spans are counted from the line's first unit, so
// that they stay right when the units move.
struct CsvLine {
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    std::vector<Span> spans;
    std::vector<qsizetype> fieldEnds; // one past each field's last span; empty for a blank line
    qsizetype length = 0;             // units up to the next line, its line break included

    qsizetype fieldCount() const { return qsizetype(fieldEnds.size()); }
    qsizetype firstSpan(qsizetype field) const { return field == 0 ? 0 : fieldEnds[size_t(field - 1)]; }

    // Splits the line that starts at begin. False when the line may go on
    // past end and the text has more units there (last is false): it is then
    // split again from more units.
    template <typename Unit>
    bool split(const Unit *begin, const Unit *end, bool last, Unit separator);
};

// The separator of a text's first line: the most frequent of comma,
// semicolon and tab outside quotes; a comma when there is none. The counts go
// on over pieces of the text until a line break outside quotes.
class CsvSeparatorCount {
public:
    // Counts a piece; false once the first line has ended.
    template <typename Unit>
    bool count(const Unit *begin, const Unit *end);
    char separator() const;

private:
    int m_commas = 0, m_semicolons = 0, m_tabs = 0;
    bool m_quoted = false;
};
