#pragma once
#include "editor/highlight_palette.h"
#include <QColor>
#include <QFont>

class QsciScintillaBase;

// The editor's look through the editing component's HTML lexer (HTML with
// embedded JavaScript and the other script languages it knows). The lexer
// belongs to the document; the looks of its styles belong to the view.
// Nothing here styles the text itself: the component styles what it shows,
// when it shows it.
namespace HtmlStyles {

// The role whose colour a style of the HTML lexer shows.
HighlightRole roleOf(int style);

// Gives the editor's current document the HTML lexer and its keyword lists,
// and has its text styled afresh as it is shown.
void attachLexer(QsciScintillaBase &editor);
// Leaves the current document unstyled.
void detachLexer(QsciScintillaBase &editor);

struct Look {
    QFont font;
    QColor text;
    QColor background;
    bool highlighting = false;
};

// The font, text colour and background on every style; with highlighting,
// each lexer style gets its role's colour from the background's palette.
// The line-number margin gets the palette's muted colours.
void apply(QsciScintillaBase &editor, const Look &look);

} // namespace HtmlStyles
