/*
 * Maps the styles of the HTML lexer to a few highlight roles, and sends the lexer, its keyword
 * lists, the font and the colours to an editor as messages. attachLexer and detachLexer act on the
 * document the editor holds at that moment, so a newly installed document needs them again. apply
 * acts on the view: it makes all styles equal to the default one and then, with highlighting on,
 * recolours the styles the lexer describes, through roleOf and the palette.
 */
#include "editor/html_styles.h"
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <initializer_list>

namespace {
// Keyword sets the lexer reads: HTML, JavaScript, VBScript, Python, PHP, SGML.
constexpr int kKeywordSets = 6;

using H = QsciLexerHTML;

bool oneOf(int style, std::initializer_list<int> styles)
{
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

void setStyleFont(QsciScintillaBase &editor, int style, const QFont &font)
{
    const unsigned long s = static_cast<unsigned long>(style);
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, font.family().toLatin1().constData());
    // Scintilla takes the size in hundredths of a point, so 8 pt is sent as 800 and 8.25 pt as
    // 825; the plain size message would lose the fraction.
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, s,
                         static_cast<long>(font.pointSizeF() * int(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER)));
    // A negative weight reaches the platform layer as Qt's own weight.
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETWEIGHT, s, -static_cast<long>(font.weight()));
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, s, static_cast<long>(font.italic()));
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETUNDERLINE, s, static_cast<long>(font.underline()));
}
} // namespace

HighlightRole HtmlStyles::roleOf(int style)
{
    if (oneOf(style, {H::Tag, H::UnknownTag, H::OtherInTag, H::XMLTagEnd, H::XMLStart, H::XMLEnd, H::Script,
                      H::ASPAtStart, H::ASPStart, H::PHPStart, H::SGMLDefault, H::SGMLCommand, H::SGMLError,
                      H::SGMLBlockDefault}))
        return HighlightRole::Tag;
    if (oneOf(style, {H::Attribute, H::UnknownAttribute, H::SGMLParameter}))
        return HighlightRole::Attribute;
    if (oneOf(style, {H::HTMLDoubleQuotedString, H::HTMLSingleQuotedString, H::HTMLValue, H::SGMLDoubleQuotedString,
                      H::SGMLSingleQuotedString, H::JavaScriptDoubleQuotedString, H::JavaScriptSingleQuotedString,
                      H::JavaScriptUnclosedString, H::JavaScriptRegex, H::ASPJavaScriptDoubleQuotedString,
                      H::ASPJavaScriptSingleQuotedString, H::ASPJavaScriptUnclosedString, H::ASPJavaScriptRegex,
                      H::VBScriptString, H::VBScriptUnclosedString, H::ASPVBScriptString, H::ASPVBScriptUnclosedString,
                      H::PythonDoubleQuotedString, H::PythonSingleQuotedString, H::PythonTripleSingleQuotedString,
                      H::PythonTripleDoubleQuotedString, H::ASPPythonDoubleQuotedString, H::ASPPythonSingleQuotedString,
                      H::ASPPythonTripleSingleQuotedString, H::ASPPythonTripleDoubleQuotedString,
                      H::PHPDoubleQuotedString, H::PHPSingleQuotedString, H::PHPDoubleQuotedVariable}))
        return HighlightRole::String;
    if (oneOf(style, {H::HTMLNumber, H::JavaScriptNumber, H::ASPJavaScriptNumber, H::VBScriptNumber,
                      H::ASPVBScriptNumber, H::PythonNumber, H::ASPPythonNumber, H::PHPNumber}))
        return HighlightRole::Number;
    if (oneOf(style, {H::HTMLComment, H::ASPXCComment, H::SGMLComment, H::SGMLParameterComment, H::JavaScriptComment,
                      H::JavaScriptCommentLine, H::JavaScriptCommentDoc, H::ASPJavaScriptComment,
                      H::ASPJavaScriptCommentLine, H::ASPJavaScriptCommentDoc, H::VBScriptComment,
                      H::ASPVBScriptComment, H::PythonComment, H::ASPPythonComment, H::PHPComment,
                      H::PHPCommentLine}))
        return HighlightRole::Comment;
    if (oneOf(style, {H::Entity, H::SGMLEntity, H::SGMLSpecial}))
        return HighlightRole::Entity;
    if (oneOf(style, {H::JavaScriptKeyword, H::ASPJavaScriptKeyword, H::VBScriptKeyword, H::ASPVBScriptKeyword,
                      H::PythonKeyword, H::ASPPythonKeyword, H::PHPKeyword, H::PHPVariable}))
        return HighlightRole::Keyword;
    // Styles in none of the lists, such as the scripts' operators and plain identifiers, keep the
    // ordinary text colour.
    return HighlightRole::Text;
}

void HtmlStyles::attachLexer(QsciScintillaBase &editor)
{
    // Only the language name and the keyword lists are taken from this object. It is not installed
    // on the editor, so it may go at the end of the function.
    const QsciLexerHTML lexer;
    editor.SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, lexer.lexer());
    for (int set = 0; set < kKeywordSets; ++set) {
        // The lexer class numbers its keyword sets from 1, Scintilla from 0: set 0 here is
        // keywords(1), set 5 is keywords(6). A null list is sent as an empty one, which also
        // clears words set before.
        const char *words = lexer.keywords(set + 1);
        editor.SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, static_cast<unsigned long>(set), words ? words : "");
    }
    // Pages of this editor write their tags in capitals.
    editor.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "html.tags.case.sensitive", "0");
    // Whatever was styled before is styled again when it is next shown.
    editor.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
}

void HtmlStyles::detachLexer(QsciScintillaBase &editor)
{
    // With the container lexer Scintilla does no styling itself and asks the widget's owner for it
    // through SCN_STYLENEEDED.
    editor.SendScintilla(QsciScintillaBase::SCI_SETLEXER, static_cast<unsigned long>(QsciScintillaBase::SCLEX_CONTAINER));
}

void HtmlStyles::apply(QsciScintillaBase &editor, const Look &look)
{
    using B = QsciScintillaBase;
    // The default style has to be complete before SCI_STYLECLEARALL copies it to the others. What
    // was set on another style before that point is lost.
    setStyleFont(editor, B::STYLE_DEFAULT, look.font);
    editor.SendScintilla(B::SCI_STYLESETFORE, B::STYLE_DEFAULT, look.text);
    editor.SendScintilla(B::SCI_STYLESETBACK, B::STYLE_DEFAULT, look.background);
    // Every style becomes the default one: same font, colours and background.
    editor.SendScintilla(B::SCI_STYLECLEARALL);
    editor.SendScintilla(B::SCI_SETCARETFORE, look.text);

    // The margin's colours are set after the clearing, which would overwrite them, and before the
    // early return, so they apply without highlighting too.
    const HighlightPalette palette = HighlightPalette::forBackground(look.background);
    editor.SendScintilla(B::SCI_STYLESETFORE, B::STYLE_LINENUMBER, palette.lineNumbers);
    editor.SendScintilla(B::SCI_STYLESETBACK, B::STYLE_LINENUMBER, palette.lineNumbersBackground);
    if (!look.highlighting)
        return;
    const QsciLexerHTML lexer;
    for (int style = 0; style <= B::STYLE_MAX; ++style) {
        // Styles 32 to 39 are Scintilla's own (default text, line numbers, matched braces and the
        // like), so the lexer's colours must not reach them.
        if (style >= B::STYLE_DEFAULT && style <= B::STYLE_LASTPREDEFINED)
            continue;
        // An empty description marks a number the lexer does not use.
        if (lexer.description(style).isEmpty())
            continue;
        editor.SendScintilla(B::SCI_STYLESETFORE, static_cast<unsigned long>(style),
                             palette.colourOf(roleOf(style), look.text));
    }
}
