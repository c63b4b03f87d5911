/*
 * Reads RTF bytes into a QTextDocument in one pass. Parser::run() looks at each byte: braces save
 * and restore a GroupState, a backslash leads to a control word or symbol, and other bytes go to
 * textByte(). Text gathers as raw bytes in m_pendingBytes, then decoded in m_pendingText, and
 * flush() inserts it with the current character format, so flush() has to run before that format
 * or the code page changes. Paragraph formats are set when a paragraph ends, in endParagraph() or
 * finish(). The font and colour tables are gathered on the same path and looked up when text is
 * decoded and formatted.
 */
#include "rtf/rtf_reader.h"
#include "text/text_codec.h"
#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// Serves twice: as the document's code page until a control word names another, and as the
// fallback in decode() when no decoder exists for a page.
constexpr int kDefaultCodePage = 1251;
constexpr int kMaxGroupDepth = 512;       // deeper groups share the state of the deepest
constexpr int kMaxControlWordLength = 32; // longer words are cut (and match nothing)
constexpr int kTwipsPerPixel = 15;        // 1440 twips an inch, 96 pixels an inch
constexpr int kMaxTwips = 31680;          // 22 inches
constexpr int kMaxHalfPoints = 3276;

enum class Destination { Text, Skip, FontTable, ColourTable };

// Fonts and colours stay table numbers here and are resolved in charFormat(), so a number without
// a table entry simply sets nothing.
struct CharacterState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;       // font-table number; -1: the document's own font
    int halfPoints = 0;  // 0: the document's own size
    int foreground = -1; // colour-table index; -1: automatic
    int background = -1;
};

struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    bool pageBreakBefore = false;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharacterState character;
    ParagraphState paragraph;
    int unicodeFallback = 1; // characters that stand in for each \uN
};

struct FontEntry {
    QString family;
    int codePage = 0; // 0: the document's code page
};

struct ControlWord {
    QByteArray name;
    bool hasParameter = false;
    int parameter = 0;
    // A bare word switches on, as does a parameter other than 0: \b and \b1 give bold, \b0 ends
    // it.
    int flag() const { return !hasParameter || parameter != 0; }
};

// Returns 0 for a charset without a page of its own, which makes callers fall back to the
// document's code page.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

// Pages not listed get a name built from the number, 1253 giving "windows-1253". A name that
// QStringDecoder does not know yields an invalid decoder, which decode() handles.
QByteArray encodingName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 10000: return "macintosh";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Unpaired surrogates (from \u words), the document's own frame marks and
// object marks without an object become replacement characters.
void sanitise(QString &text)
{
    // A valid pair is stepped over as a whole; otherwise its low half would be met alone on the
    // next pass and replaced.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 || c == QChar::ObjectReplacementCharacter)
            text[i] = QChar::ReplacementCharacter;
    }
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSkippedDestination(const QByteArray &name)
{
    static const char *const names[] = {
        "stylesheet", "info", "pict", "object", "nonshppict", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst", "xe", "tc", "txe",
        "bkmkstart", "bkmkend", "themedata", "colorschememapping", "latentstyles", "datastore",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "userprops", "xmlnstbl",
        "pntxta", "pntxtb", "filetbl", "objdata", "private",
    };
    return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return name == n; });
}

// Tables are flattened to text: \cell and \nestcell become tabs here, while \row and \nestrow end
// the paragraph in controlWord(). \line becomes U+2028, which breaks the line without ending the
// paragraph.
std::optional<char16_t> specialCharacter(const QByteArray &name)
{
    static const std::pair<const char *, char16_t> table[] = {
        {"line", 0x2028},    {"tab", u'\t'},       {"cell", u'\t'},      {"nestcell", u'\t'},
        {"emdash", 0x2014},  {"endash", 0x2013},   {"bullet", 0x2022},   {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},  {"zwj", 0x200D},      {"zwnj", 0x200C},
    };
    for (const auto &[word, character] : table)
        if (name == word)
            return character;
    return std::nullopt;
}

class Parser {
public:
    Parser(QByteArrayView input, QTextDocument &document) : m_input(input), m_cursor(&document) {}
    void run();

private:
    // Does not check the range, so callers must rule out atEnd() first.
    char peek() const { return m_input[m_position]; }
    bool atEnd() const { return m_position >= m_input.size(); }

    void openGroup();
    bool closeGroup(); // false when the outermost group ends
    void controlSequence();
    ControlWord readControlWord();
    void controlSymbol(char symbol);
    void controlWord(const ControlWord &word);
    bool characterProperty(const ControlWord &word);
    bool paragraphProperty(const ControlWord &word);
    void textByte(uchar byte, bool escaped);
    void unicodeUnit(char16_t unit);
    bool skippingFallback();

    void decodePendingBytes();
    void flush();
    void endParagraph();
    void finish();
    QString decode(QByteArrayView bytes, int codePage);
    int currentCodePage() const;
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    std::optional<QColor> colourAt(int index) const;
    void commitFont();
    void commitColour();

    QByteArrayView m_input;
    qsizetype m_position = 0;
    QTextCursor m_cursor;
    GroupState m_state;
    // The bottom entry belongs to the outermost group and is not popped; closeGroup() takes
    // reaching it as the end of the document.
    std::vector<GroupState> m_outerStates;
    int m_groupsBeyondLimit = 0;
    int m_fallbackToSkip = 0;
    bool m_pageBreakBeforeNext = false;
    int m_documentCodePage = kDefaultCodePage;
    int m_defaultFont = -1;
    // Bytes wait here undecoded so that a character of several bytes, such as one in code page 932
    // written as two \' escapes, is decoded in one piece.
    QByteArray m_pendingBytes;
    QString m_pendingText;
    std::map<int, FontEntry> m_fonts;
    // The entry of the font table being gathered; -1 means that no number or charset has been seen
    // since the last commitFont().
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    QByteArray m_fontName;
    std::vector<std::optional<QColor>> m_colours;
    int m_red = -1, m_green = -1, m_blue = -1;
    std::map<int, QStringDecoder> m_decoders;
};

void Parser::run()
{
    while (!atEnd()) {
        // The position moves on before the dispatch, so each handler starts at the byte after c.
        const char c = m_input[m_position++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            if (!closeGroup()) {
                finish();
                return;
            }
            break;
        case '\\':
            controlSequence();
            break;
        // Raw line breaks merely lay out the file and are no text. After a backslash they do
        // count, but controlSymbol() takes those.
        case '\r':
        case '\n':
            break;
        default:
            textByte(uchar(c), false);
        }
    }
    finish(); // a cut file: what was read so far
}

void Parser::openGroup()
{
    // The text so far goes in first. The new group starts with the same m_state, so it inherits
    // the formats in force.
    flush();
    m_fallbackToSkip = 0;
    // Past the limit groups are just counted: the 513th open brace raises the count to 1, and its
    // closing brace lowers it again without restoring a state.
    if (m_outerStates.size() >= kMaxGroupDepth)
        ++m_groupsBeyondLimit;
    else
        m_outerStates.push_back(m_state);
}

bool Parser::closeGroup()
{
    flush();
    m_fallbackToSkip = 0;
    if (m_groupsBeyondLimit > 0) {
        --m_groupsBeyondLimit;
        return true;
    }
    // The outermost group's state is left in place, because finish() still needs it for the format
    // of the last paragraph.
    if (m_outerStates.size() <= 1)
        return false;
    // Catches an entry that its group ends without a semicolon. After a semicolon commitFont() has
    // already cleared number and name, so nothing is stored twice. A nested \* group closes with
    // destination Skip and leaves the entry open.
    if (m_state.destination == Destination::FontTable && (m_fontNumber >= 0 || !m_fontName.isEmpty()))
        commitFont();
    m_state = m_outerStates.back();
    m_outerStates.pop_back();
    return true;
}

void Parser::controlSequence()
{
    if (atEnd())
        return;
    if (isLetter(peek())) {
        controlWord(readControlWord());
        return;
    }
    controlSymbol(m_input[m_position++]);
}

// Reads a name, an optional signed number and one space that belongs to the word: \fs24 followed
// by a space gives "fs" and 24, while a second space would be text.
ControlWord Parser::readControlWord()
{
    ControlWord word;
    while (!atEnd() && isLetter(peek())) {
        if (word.name.size() < kMaxControlWordLength)
            word.name.append(peek());
        ++m_position;
    }
    bool negative = false;
    // The hyphen belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    if (!atEnd() && peek() == '-' && m_position + 1 < m_input.size() && isDigit(m_input[m_position + 1])) {
        negative = true;
        ++m_position;
    }
    qint64 value = 0;
    while (!atEnd() && isDigit(peek())) {
        word.hasParameter = true;
        // Capping at 2^32 on every digit keeps value * 10 + 9 well inside 64 bits however long the
        // run of digits is; the clamp below then brings it into int.
        value = std::min<qint64>(value * 10 + (peek() - '0'), qint64(1) << 32);
        ++m_position;
    }
    if (negative)
        value = -value;
    word.parameter = int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
    if (!atEnd() && peek() == ' ')
        ++m_position;
    return word;
}

// Asking uses up one fallback character, so it must be called once for each character or control
// that counts as one.
bool Parser::skippingFallback()
{
    if (m_fallbackToSkip <= 0)
        return false;
    --m_fallbackToSkip;
    return true;
}

void Parser::controlSymbol(char symbol)
{
    // A skipped \' escape leaves its two digits in the input; they then arrive as text bytes and
    // are dropped by textByte().
    if (m_state.destination == Destination::Skip)
        return;
    switch (symbol) {
    case '\'': {
        const int high = atEnd() ? -1 : hexValue(peek());
        if (high >= 0 && m_position + 1 >= m_input.size()) {
            ++m_position; // the file ends inside the escape
            return;
        }
        // The check above has made sure that the second digit lies inside the input whenever the
        // first one is valid.
        const int low = high < 0 ? -1 : hexValue(m_input[m_position + 1]);
        // On a bad escape the position stays where it is, so the characters after \' are read as
        // ordinary input.
        if (low < 0)
            return;
        m_position += 2;
        // The digits e0 give 14 * 16 + 0 = 224. Passing true marks the byte as escaped, so that
        // \'3b, a semicolon, does not end a table entry.
        textByte(uchar(high * 16 + low), true);
        return;
    }
    case '\\':
    case '{':
    case '}':
        textByte(uchar(symbol), true);
        return;
    // From here to the end of the group everything is dropped, including the destination word that
    // follows, whether or not controlWord() knows it.
    case '*':
        flush();
        m_state.destination = Destination::Skip;
        return;
    case '\r':
    case '\n':
        // A backslash before a line break works as \par. With CR LF the CR ends the paragraph and
        // run() passes over the LF. Inside a fallback it counts as one dropped character instead.
        if (!skippingFallback() && m_state.destination == Destination::Text)
            endParagraph();
        return;
    case '~':
        unicodeUnit(0x00A0);
        return;
    case '-':
        unicodeUnit(0x00AD);
        return;
    case '_':
        unicodeUnit(0x2011);
        return;
    default:
        // An unknown symbol yields no text but still uses up one fallback character.
        skippingFallback();
        return;
    }
}

void Parser::controlWord(const ControlWord &word)
{
    // Tested before the Skip check because the data may contain braces, which run() would take for
    // groups: \bin5 moves five bytes on, and a length past the end stops at the end.
    if (word.name == "bin") {
        // Binary data: its bytes are skipped whatever the destination.
        if (word.hasParameter && word.parameter > 0)
            m_position = std::min<qsizetype>(m_input.size(), m_position + word.parameter);
        return;
    }
    if (m_state.destination == Destination::Skip)
        return;
    if (word.name == "u") {
        unicodeUnit(char16_t(word.parameter & 0xFFFF));
        m_fallbackToSkip = m_state.unicodeFallback;
        return;
    }
    // A control word inside a fallback counts as one character and is not applied.
    if (skippingFallback())
        return;
    // Text read so far still belongs to the old format: in "a\b b" the "a" has to be inserted
    // before bold is switched on.
    flush();

    // Here words supply just number and charset; the name arrives through textByte(). A new \f
    // also closes an entry that had no semicolon.
    if (m_state.destination == Destination::FontTable) {
        if (word.name == "f") {
            if (m_fontNumber >= 0 || !m_fontName.isEmpty())
                commitFont();
            m_fontNumber = word.parameter;
        } else if (word.name == "fcharset") {
            m_fontCharset = word.parameter;
        }
        return;
    }
    if (m_state.destination == Destination::ColourTable) {
        const int component = std::clamp(word.parameter, 0, 255);
        if (word.name == "red") m_red = component;
        else if (word.name == "green") m_green = component;
        else if (word.name == "blue") m_blue = component;
        return;
    }

    if (word.name == "fonttbl") {
        m_state.destination = Destination::FontTable;
        m_fontNumber = -1;
        m_fontCharset = -1;
        m_fontName.clear();
    } else if (word.name == "colortbl") {
        m_state.destination = Destination::ColourTable;
        // Colours are numbered by their order in the table, so a new table must start from an
        // empty list.
        m_colours.clear();
        m_red = m_green = m_blue = -1;
    } else if (isSkippedDestination(word.name)) {
        m_state.destination = Destination::Skip;
    } else if (word.name == "ansicpg") {
        if (word.parameter > 0)
            m_documentCodePage = word.parameter;
    } else if (word.name == "mac") {
        m_documentCodePage = 10000;
    } else if (word.name == "pc") {
        m_documentCodePage = 437;
    } else if (word.name == "pca") {
        m_documentCodePage = 850;
    } else if (word.name == "deff") {
        // Also made the current font, so text before the first \f uses it. The font table may come
        // later, since the number is looked up when text is flushed.
        m_defaultFont = word.parameter;
        m_state.character.font = word.parameter;
    } else if (word.name == "uc") {
        m_state.unicodeFallback = std::clamp(word.parameter, 0, 16);
    } else if (word.name == "par" || word.name == "sect" || word.name == "row" || word.name == "nestrow") {
        endParagraph();
    } else if (word.name == "page") {
        // The order matters: endParagraph() clears m_pageBreakBeforeNext, so the flag is set after
        // it and reaches the paragraph that starts now.
        endParagraph();
        m_pageBreakBeforeNext = true;
    } else if (const std::optional<char16_t> special = specialCharacter(word.name)) {
        unicodeUnit(*special);
    } else if (!paragraphProperty(word)) {
        characterProperty(word);
    }
}

bool Parser::paragraphProperty(const ControlWord &word)
{
    ParagraphState &paragraph = m_state.paragraph;
    // A word without a parameter has 0 here, so a bare \li resets the indent. Left, right and
    // first-line indents may be negative; the spaces before and after may not.
    const int twips = std::clamp(word.parameter, -kMaxTwips, kMaxTwips);
    if (word.name == "pard") paragraph = ParagraphState{};
    else if (word.name == "ql") paragraph.alignment = Qt::AlignLeft;
    else if (word.name == "qr") paragraph.alignment = Qt::AlignRight;
    else if (word.name == "qc") paragraph.alignment = Qt::AlignHCenter;
    else if (word.name == "qj") paragraph.alignment = Qt::AlignJustify;
    else if (word.name == "li") paragraph.leftTwips = twips;
    else if (word.name == "ri") paragraph.rightTwips = twips;
    else if (word.name == "fi") paragraph.firstLineTwips = twips;
    else if (word.name == "sb") paragraph.beforeTwips = std::max(0, twips);
    else if (word.name == "sa") paragraph.afterTwips = std::max(0, twips);
    else if (word.name == "pagebb") paragraph.pageBreakBefore = word.flag();
    else return false;
    return true;
}

bool Parser::characterProperty(const ControlWord &word)
{
    CharacterState &character = m_state.character;
    if (word.name == "plain") {
        character = CharacterState{};
        character.font = m_defaultFont;
    } else if (word.name == "b") character.bold = word.flag();
    else if (word.name == "i") character.italic = word.flag();
    else if (word.name == "strike" || word.name == "striked") character.strike = word.flag();
    else if (word.name == "ulnone") character.underline = false;
    else if (word.name.startsWith("ul") && word.name != "ulc") character.underline = word.flag();
    else if (word.name == "f") character.font = word.parameter;
    else if (word.name == "fs") character.halfPoints = std::clamp(word.parameter, 0, kMaxHalfPoints);
    else if (word.name == "cf") character.foreground = word.parameter;
    else if (word.name == "cb" || word.name == "highlight") character.background = word.parameter;
    else return false;
    return true;
}

void Parser::textByte(uchar byte, bool escaped)
{
    // Skip is tested first, so dropped destinations use up no fallback count.
    if (m_state.destination == Destination::Skip || skippingFallback())
        return;
    switch (m_state.destination) {
    case Destination::FontTable:
        if (byte == ';' && !escaped)
            commitFont();
        else
            m_fontName.append(char(byte));
        return;
    case Destination::ColourTable:
        // The numbers of a colour came in through controlWord(); of the text here just the
        // semicolon matters, as the end of an entry.
        if (byte == ';' && !escaped)
            commitColour();
        return;
    default:
        break;
    }
    if (byte == 0)
        return;
    m_pendingBytes.append(char(byte));
}

void Parser::unicodeUnit(char16_t unit)
{
    if (m_state.destination != Destination::Text || skippingFallback())
        return;
    // Bytes that came earlier must be decoded first, or the new unit would land in front of them.
    decodePendingBytes();
    m_pendingText.append(QChar(unit));
}

void Parser::decodePendingBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    m_pendingText += decode(m_pendingBytes, currentCodePage());
    m_pendingBytes.clear();
}

// The font's charset wins over the document's code page, so the same byte can mean different
// letters in two fonts.
int Parser::currentCodePage() const
{
    const auto font = m_fonts.find(m_state.character.font);
    if (font != m_fonts.end() && font->second.codePage != 0)
        return font->second.codePage;
    return m_documentCodePage;
}

QString Parser::decode(QByteArrayView bytes, int codePage)
{
    // Decoders are kept per code page, invalid ones included, so a page is looked up by name once.
    // They are stateless: a character cut off at the end of one run does not spill into the next.
    if (codePage != kDefaultCodePage) {
        auto decoder = m_decoders.find(codePage);
        if (decoder == m_decoders.end())
            decoder = m_decoders.emplace(codePage, QStringDecoder(encodingName(codePage).constData(),
                                                                  QStringDecoder::Flag::Stateless)).first;
        if (decoder->second.isValid())
            return decoder->second.decode(bytes);
    }
    // Windows-1251 has one byte per character, so the result is as long as the input.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(windows1251ToUnicode(uchar(bytes[i])));
    return text;
}

void Parser::flush()
{
    decodePendingBytes();
    if (m_pendingText.isEmpty())
        return;
    sanitise(m_pendingText);
    m_cursor.insertText(m_pendingText, charFormat());
    m_pendingText.clear();
}

void Parser::endParagraph()
{
    flush();
    // The format in force at the end of the paragraph applies to all of it: a \qc anywhere before
    // \par centres the whole paragraph, unless a later word changes it.
    m_cursor.setBlockFormat(blockFormat());
    m_pageBreakBeforeNext = false;
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

void Parser::finish()
{
    // Has to come first: pending text would otherwise be missed, and the last block could look
    // empty.
    flush();
    // The paragraph mark that ends the last paragraph opens no new one.
    if (m_cursor.block().length() == 1 && m_cursor.document()->blockCount() > 1 && !m_pageBreakBeforeNext) {
        // A length of 1 is the block separator alone. A document with a single block keeps it, and
        // so does an empty last page opened by \page, whose break would be lost with the block.
        m_cursor.deletePreviousChar();
        return;
    }
    m_cursor.setBlockFormat(blockFormat());
}

QTextCharFormat Parser::charFormat() const
{
    const CharacterState &character = m_state.character;
    // Properties are set just where they differ from the default, which leaves the rest to the
    // document's own font and colours. Sizes are in half points: \fs25 gives 12.5.
    QTextCharFormat format;
    if (character.bold) format.setFontWeight(QFont::Bold);
    if (character.italic) format.setFontItalic(true);
    if (character.underline) format.setFontUnderline(true);
    if (character.strike) format.setFontStrikeOut(true);
    const auto font = m_fonts.find(character.font);
    if (font != m_fonts.end() && !font->second.family.isEmpty())
        format.setFontFamilies(QStringList{font->second.family});
    if (character.halfPoints > 0)
        format.setFontPointSize(character.halfPoints / 2.0);
    if (const std::optional<QColor> colour = colourAt(character.foreground))
        format.setForeground(*colour);
    if (const std::optional<QColor> colour = colourAt(character.background))
        format.setBackground(*colour);
    return format;
}

QTextBlockFormat Parser::blockFormat() const
{
    const ParagraphState &paragraph = m_state.paragraph;
    QTextBlockFormat format;
    format.setAlignment(paragraph.alignment);
    // At 15 twips a pixel, \li720 becomes 48 pixels, half an inch. A negative \fi gives a hanging
    // first line.
    if (paragraph.leftTwips) format.setLeftMargin(double(paragraph.leftTwips) / kTwipsPerPixel);
    if (paragraph.rightTwips) format.setRightMargin(double(paragraph.rightTwips) / kTwipsPerPixel);
    if (paragraph.firstLineTwips) format.setTextIndent(double(paragraph.firstLineTwips) / kTwipsPerPixel);
    if (paragraph.beforeTwips) format.setTopMargin(double(paragraph.beforeTwips) / kTwipsPerPixel);
    if (paragraph.afterTwips) format.setBottomMargin(double(paragraph.afterTwips) / kTwipsPerPixel);
    if (paragraph.pageBreakBefore || m_pageBreakBeforeNext)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

std::optional<QColor> Parser::colourAt(int index) const
{
    // Numbers outside the table and the "automatic" entry both come back empty, and charFormat()
    // then sets no colour.
    if (index < 0 || size_t(index) >= m_colours.size())
        return std::nullopt;
    return m_colours[size_t(index)];
}

void Parser::commitFont()
{
    const int codePage = codePageOfCharset(m_fontCharset);
    // The name is decoded now, when the charset is known, as \fcharset may stand anywhere before
    // the semicolon. Without a page from the charset, the document's is used.
    const QString family = decode(m_fontName, codePage ? codePage : m_documentCodePage).trimmed();
    if (m_fontNumber >= 0)
        m_fonts[m_fontNumber] = FontEntry{family, codePage};
    m_fontNumber = -1;
    m_fontCharset = -1;
    m_fontName.clear();
}

void Parser::commitColour()
{
    // An entry without components is the automatic colour but still takes a number: in
    // ";\red255\green0\blue0;" number 0 is automatic and number 1 is red. Components that are
    // missing beside others count as 0.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colours.emplace_back(std::nullopt);
    else
        m_colours.emplace_back(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    m_red = m_green = m_blue = -1;
}

} // namespace

namespace RtfReader {

bool looksLikeRtf(QByteArrayView bytes)
{
    // Nothing may precede the brace. Parser relies on this: the first byte opens the outermost
    // group, so m_outerStates has its bottom entry before other input is read.
    return bytes.startsWith("{\\rtf");
}

bool read(QByteArrayView bytes, QTextDocument &document)
{
    if (!looksLikeRtf(bytes))
        return false;
    const bool undo = document.isUndoRedoEnabled();
    // Undo is off while the document is filled, so loading leaves no undo steps; the caller's
    // setting is restored at the end. Input that is not RTF has returned earlier with the document
    // untouched.
    document.setUndoRedoEnabled(false);
    document.clear();
    Parser(bytes, document).run();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace RtfReader
