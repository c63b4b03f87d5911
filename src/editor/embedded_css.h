#pragma once
#include "editor/highlight_palette.h"
#include <QByteArrayView>
#include <QList>

class QsciScintillaBase;

// CSS inside <style> elements, which the editing component's HTML lexer shows
// as plain text: selectors, properties, values, strings, comments and
// at-rules, found by a small scanner of our own.
namespace EmbeddedCss {

struct Piece {
    qsizetype start = 0;  // byte offset in the scanned text
    qsizetype length = 0;
    HighlightRole role = HighlightRole::Text;
    bool operator==(const Piece &) const = default;
};

// The CSS pieces of an HTML text that overlap [from, to). The text is taken
// to begin outside any <style> element.
QList<Piece> piecesIn(QByteArrayView html, qsizetype from, qsizetype to);

// The pieces of one style sheet (the contents of one <style> element).
QList<Piece> piecesOfSheet(QByteArrayView css);

// Colours the CSS of the part of the document the editor shows, through text
// indicators laid over the lexer's styles. A <style> element that opened more
// than Reach bytes before the shown part is not looked for.
class Colouring {
public:
    static constexpr qsizetype Reach = 256 * 1024;

    explicit Colouring(QsciScintillaBase &editor) : m_editor(editor) {}
    void setPalette(const HighlightPalette &palette);
    // textVersion changes with every change of the text or the document: the
    // shown part is coloured again only when it or the text changed.
    void colourShownPart(quint64 textVersion);
    void clearAll();

private:
    struct Shown {
        quint64 textVersion = 0;
        long from = -1, to = -1;
        bool operator==(const Shown &) const = default;
    };
    QsciScintillaBase &m_editor;
    Shown m_lastColoured;
};

} // namespace EmbeddedCss
