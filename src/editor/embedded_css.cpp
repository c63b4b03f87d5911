/*
 * Colours the style sheets inside an HTML text. The shown part and a stretch before it are copied
 * out of the editor, the <style> elements in the copy are found, and a small scanner cuts each
 * sheet into pieces with a role. Each role has an indicator of its own, which is filled over the
 * pieces where they are shown. Positions are bytes: relative to the sheet in the scanner, to the
 * HTML given in piecesIn(), and to the document once the window's start is added.
 */
#include "editor/embedded_css.h"
#include <Qsci/qsciscintillabase.h>
#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace {
using Piece = EmbeddedCss::Piece;

// The indicators of the container, one per role.
constexpr int kFirstIndicator = 8;
// The place in this list fixes the indicator: Tag has 8, Keyword 13. Setting the palette, clearing
// and filling all go by it.
constexpr HighlightRole kRoles[] = {HighlightRole::Tag,    HighlightRole::Attribute, HighlightRole::String,
                                    HighlightRole::Number, HighlightRole::Comment,   HighlightRole::Keyword};
constexpr int kRoleCount = int(std::size(kRoles));

int indicatorOf(HighlightRole role)
{
    for (int i = 0; i < kRoleCount; ++i)
        if (kRoles[i] == role) return kFirstIndicator + i;
    // No indicator for a role outside the list; colourShownPart() skips such pieces.
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Only the text is lowered, so word must be given in lower case.
bool startsWithNoCase(QByteArrayView text, qsizetype at, const char *word)
{
    const qsizetype n = qsizetype(std::strlen(word));
    if (at + n > text.size()) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (lower(text[at + i]) != word[i]) return false;
    return true;
}

// "<style" or "</style" at the position, followed by the end of the name.
bool styleTagAt(QByteArrayView text, qsizetype at, bool closing)
{
    const char *name = closing ? "</style" : "<style";
    if (!startsWithNoCase(text, at, name)) return false;
    const qsizetype after = at + qsizetype(std::strlen(name));
    // The name has to end here, so "<styles>" does not count; a text that stops right after the
    // name does.
    return after >= text.size() || isSpace(text[after]) || text[after] == '>' || text[after] == '/';
}

// Scans one style sheet into pieces.
class SheetScanner {
public:
    explicit SheetScanner(QByteArrayView css) : m_css(css) {}

    // Comments and strings are taken first, so that braces and semicolons inside them change no
    // state. In "a{color:red}", a is a Tag, the brace opens declarations, color is an Attribute,
    // and after the colon red is a String. Each branch must move i on, or the loop would not end.
    QList<Piece> scan()
    {
        qsizetype i = 0;
        const qsizetype n = m_css.size();
        while (i < n) {
            const char c = m_css[i];
            if (c == '/' && i + 1 < n && m_css[i + 1] == '*') {
                i = comment(i);
            } else if (c == '"' || c == '\'') {
                i = string(i);
            } else if (isSpace(c)) {
                ++i;
            } else if (c == '{') {
                // After "@media print" the block holds rules, so the a of "@media print{a{" is
                // still a Tag; the second brace then opens declarations.
                m_blocks.append(m_preludeIsGroup ? Rules : Declarations);
                m_preludeIsGroup = false;
                m_inValue = false;
                ++i;
            } else if (c == '}') {
                // A closing brace too many leaves the stack empty, which reads as the top level of
                // the sheet.
                if (!m_blocks.isEmpty()) m_blocks.removeLast();
                m_inValue = false;
                ++i;
            } else if (c == ';') {
                m_inValue = false;
                // An at-rule may end without a block: after "@layer a;" the next brace must open
                // declarations, not rules.
                m_preludeIsGroup = false;
                ++i;
            } else if (c == ':' && inDeclarations() && !m_inValue) {
                // Only the first colon of a declaration separates name from value. Later ones stay
                // in the value, and outside declarations "a:hover" remains one word.
                m_inValue = true;
                ++i;
            } else if (c == '@' && !inDeclarations()) {
                i = atRule(i);
            } else {
                i = word(i);
            }
        }
        return m_pieces;
    }

private:
    enum Block { Rules, Declarations };

    bool inDeclarations() const { return !m_blocks.isEmpty() && m_blocks.last() == Declarations; }

    void add(qsizetype start, qsizetype end, HighlightRole role)
    {
        if (end <= start) return;
        if (!m_pieces.isEmpty() && m_pieces.last().role == role && m_pieces.last().start + m_pieces.last().length == start) {
            m_pieces.last().length = end - m_pieces.last().start;
            return;
        }
        m_pieces.append({start, end - start, role});
    }

    qsizetype comment(qsizetype i)
    {
        const qsizetype close = m_css.sliced(i + 2).indexOf("*/");
        const qsizetype end = close < 0 ? m_css.size() : i + 2 + close + 2;
        add(i, end, HighlightRole::Comment);
        return end;
    }

    qsizetype string(qsizetype i)
    {
        const char quote = m_css[i];
        qsizetype j = i + 1;
        // A line feed ends an unclosed string, which keeps a missing quote from colouring the rest
        // of the sheet. A backslash takes the next byte with it, so the inner quote of "a\"b" does
        // not close it.
        while (j < m_css.size() && m_css[j] != quote && m_css[j] != '\n') {
            if (m_css[j] == '\\' && j + 1 < m_css.size()) ++j;
            ++j;
        }
        const qsizetype end = j < m_css.size() && m_css[j] == quote ? j + 1 : j;
        add(i, end, HighlightRole::String);
        return end;
    }

    qsizetype atRule(qsizetype i)
    {
        qsizetype j = i + 1;
        while (j < m_css.size() && (std::isalnum(static_cast<unsigned char>(m_css[j])) || m_css[j] == '-')) ++j;
        // The name is compared in lower case, and the keyframes test on its end also accepts
        // prefixed names such as -webkit-keyframes.
        const QByteArray name = m_css.sliced(i + 1, j - i - 1).toByteArray().toLower();
        // Rules inside these; declarations inside the others (@font-face, @page).
        m_preludeIsGroup = name == "media" || name == "supports" || name == "document" || name == "layer"
            || name == "container" || name.endsWith("keyframes");
        add(i, j, HighlightRole::Keyword);
        return j;
    }

    // A run of other characters up to the next one that means something here.
    qsizetype word(qsizetype i)
    {
        qsizetype j = i;
        auto stops = [this](char c) {
            if (isSpace(c) || c == '{' || c == '}' || c == ';' || c == '"' || c == '\'') return true;
            if (c == ':' && inDeclarations() && !m_inValue) return true;
            return false;
        };
        while (j < m_css.size() && !stops(m_css[j]) && !(m_css[j] == '/' && j + 1 < m_css.size() && m_css[j + 1] == '*'))
            ++j;
        if (j == i) return i + 1;
        HighlightRole role = HighlightRole::Tag;
        if (inDeclarations()) {
            const char first = m_css[i];
            // The first byte decides, or the second after a dot or sign: "#fff", "12px" and "-3px"
            // are numbers, "-webkit-box" is not. The casts are needed because isdigit is undefined
            // for negative char values.
            const bool numeric = std::isdigit(static_cast<unsigned char>(first)) || first == '#'
                || ((first == '.' || first == '-' || first == '+') && j > i + 1
                    && std::isdigit(static_cast<unsigned char>(m_css[i + 1])));
            role = !m_inValue ? HighlightRole::Attribute : numeric ? HighlightRole::Number : HighlightRole::String;
        } else if (m_preludeIsGroup) {
            // The words between a group rule's name and its brace, such as print after @media, are
            // coloured like the name.
            role = HighlightRole::Keyword;
        }
        add(i, j, role);
        return j;
    }

    QByteArrayView m_css;
    QList<Piece> m_pieces;
    // The open blocks, innermost last; that one decides how words and colons are read.
    QList<Block> m_blocks;
    bool m_inValue = false;
    // True from the name of a group rule up to its brace or semicolon.
    bool m_preludeIsGroup = false;
};
} // namespace

QList<Piece> EmbeddedCss::piecesOfSheet(QByteArrayView css)
{
    return SheetScanner(css).scan();
}

// A sheet is scanned from its start even when only its end is wanted, since the role of a word
// depends on the braces before it. Pieces that only partly overlap the wanted range are returned
// whole, and the caller clips them.
QList<Piece> EmbeddedCss::piecesIn(QByteArrayView html, qsizetype from, qsizetype to)
{
    QList<Piece> found;
    qsizetype i = 0;
    while (i < html.size() && i < to) {
        const void *lt = std::memchr(html.data() + i, '<', size_t(html.size() - i));
        if (!lt) break;
        const qsizetype at = static_cast<const char *>(lt) - html.data();
        if (at >= to) break;
        if (!styleTagAt(html, at, false)) {
            i = at + 1;
            continue;
        }
        const qsizetype tagEnd = html.sliced(at).indexOf('>');
        if (tagEnd < 0) break;
        const qsizetype start = at + tagEnd + 1;
        // Without a closing tag the sheet runs to the end of the text given, as it does when the
        // window stops in the middle of a sheet.
        qsizetype end = start;
        while (end < html.size() && !(html[end] == '<' && styleTagAt(html, end, true))) ++end;
        if (end > from) {
            for (Piece piece : piecesOfSheet(html.sliced(start, end - start))) {
                // From sheet to HTML positions: in "<style>a{}</style>" the sheet starts at 7, so
                // the piece at 0 moves to 7.
                piece.start += start;
                if (piece.start < to && piece.start + piece.length > from) found.append(piece);
            }
        }
        i = end;
    }
    return found;
}

void EmbeddedCss::Colouring::setPalette(const HighlightPalette &palette)
{
    using B = QsciScintillaBase;
    for (HighlightRole role : kRoles) {
        const auto indicator = static_cast<unsigned long>(indicatorOf(role));
        // The style belongs to the indicator, not to the ranges, so parts already filled take the
        // new colour without being filled again.
        m_editor.SendScintilla(B::SCI_INDICSETSTYLE, indicator, static_cast<long>(B::INDIC_TEXTFORE));
        m_editor.SendScintilla(B::SCI_INDICSETFORE, indicator, palette.colourOf(role, QColor()));
    }
}

void EmbeddedCss::Colouring::clearAll()
{
    // Without this, colourShownPart() would take the same part of the same text for coloured and
    // leave it bare.
    m_lastColoured = {};
    using B = QsciScintillaBase;
    const long length = m_editor.SendScintilla(B::SCI_GETLENGTH);
    for (HighlightRole role : kRoles) {
        // Clearing and filling act on the current indicator, so it has to be chosen first each
        // time.
        m_editor.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicatorOf(role)));
        m_editor.SendScintilla(B::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
}

void EmbeddedCss::Colouring::colourShownPart(quint64 textVersion)
{
    using B = QsciScintillaBase;
    const long length = m_editor.SendScintilla(B::SCI_GETLENGTH);
    // The first visible line counts display lines, which differ from the document's when lines are
    // wrapped or folded.
    const long firstLine = m_editor.SendScintilla(B::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(
                                                      m_editor.SendScintilla(B::SCI_GETFIRSTVISIBLELINE)));
    const long shownLines = m_editor.SendScintilla(B::SCI_LINESONSCREEN) + 2;
    const long from = m_editor.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    const long lastLine = std::min(firstLine + shownLines, m_editor.SendScintilla(B::SCI_GETLINECOUNT) - 1);
    const long to = m_editor.SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine));
    if (from < 0 || to < from)
        return;
    const Shown shown{textVersion, from, to};
    // The same text version and range are already coloured, so a repeated call ends here before
    // any text is copied.
    if (shown == m_lastColoured)
        return;
    m_lastColoured = shown;
    // From far enough back to see the <style> the shown part may be in.
    const long windowStart = std::max(0L, from - long(Reach));
    const long windowEnd = std::min(length, to);
    // One byte more for the zero that SCI_GETTEXTRANGE writes after the text; it is cut off again
    // below.
    QByteArray window(windowEnd - windowStart + 1, '\0');
    m_editor.SendScintilla(B::SCI_GETTEXTRANGE, windowStart, windowEnd, window.data());
    window.truncate(windowEnd - windowStart);

    // Every role is cleared, also those without a piece now, or colours from before an edit would
    // remain.
    for (HighlightRole role : kRoles) {
        m_editor.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicatorOf(role)));
        m_editor.SendScintilla(B::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);
    }
    for (const Piece &piece : piecesIn(window, from - windowStart, to - windowStart)) {
        const int indicator = indicatorOf(piece.role);
        if (indicator < 0) continue;
        // Back to document positions and clipped to the shown part. With the window at 1000 and
        // 5000 to 6000 shown, a piece at 3990 of length 30 covers 4990 to 5020, and 5000 to 5020
        // is filled.
        const long start = std::max(from, long(windowStart + piece.start));
        const long end = std::min(to, long(windowStart + piece.start + piece.length));
        m_editor.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        m_editor.SendScintilla(B::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
    }
}
