#pragma once
#include <QColor>

// What a piece of a page is, as far as its colour goes.
enum class HighlightRole { Text, Tag, Attribute, String, Number, Comment, Entity, Keyword };

// The colours of the highlighted page on a given background: a light palette
// on a dark background, a dark one on a light background, each colour pushed
// far enough from the background to stay readable (contrast of 4.5:1 at least).
// Plain text keeps the editor's own font colour.
struct HighlightPalette {
    bool darkBackground = false;
    QColor tag, attribute, string, number, comment, entity, keyword;
    QColor lineNumbers, lineNumbersBackground;
    QColor pairMark; // the box around a tag and its partner, drawn under the text

    static HighlightPalette forBackground(const QColor &background);
    // The colour of a role; Text gives the given plain text colour.
    QColor colourOf(HighlightRole role, const QColor &text) const;
};

namespace ColourContrast {
// Relative luminance and the contrast ratio of two colours (1 to 21), as the
// web's accessibility guidelines define them.
double luminance(const QColor &colour);
double ratio(const QColor &a, const QColor &b);
}
