#pragma once

class QsciScintillaBase;

// The editor's first margin as a column of line numbers, as wide as the
// digits of the line count need; it is measured again only when that number
// of digits changes (or the font does).
class LineNumberMargin {
public:
    explicit LineNumberMargin(QsciScintillaBase &editor) : m_editor(editor) {}

    void setShown(bool shown);
    bool shown() const { return m_shown; }
    // After lines were added or removed, or the document was replaced.
    void lineCountChanged();
    // After the look of the margin's style changed.
    void lookChanged();
    int width() const;

    static int digitsOf(long lineCount);

private:
    void resize();

    QsciScintillaBase &m_editor;
    bool m_shown = false;
    int m_digits = 0; // the digits the width was measured for; 0 when not measured
};
