/*
 * Turns a text document into RTF bytes in two passes. The first gathers the font families and
 * colours in use, because their tables stand in the header ahead of the text; the second writes
 * each block as a paragraph of brace-enclosed runs. Runs name fonts and colours by their place in
 * the gathered lists, so both passes must pick them out by the same tests.
 */
#include "rtf/rtf_writer.h"
#include "text/text_codec.h"
#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// RTF measures in twips, 1440 to the inch, so this takes a pixel as 1/96 inch: a 40 pixel margin
// is written as 600.
constexpr int kTwipsPerPixel = 15;

// The windows-1251 byte of each character above ASCII that the code page holds.
const QHash<char16_t, uchar> &windows1251Bytes()
{
    static const QHash<char16_t, uchar> bytes = [] {
        QHash<char16_t, uchar> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char16_t unit = windows1251ToUnicode(uchar(byte));
            // U+FFFD marks a byte without a character; were it stored, a real U+FFFD in the text
            // would be written as that byte.
            if (unit != 0xFFFD)
                table.insert(unit, uchar(byte));
        }
        return table;
    }();
    return bytes;
}

QString familyOf(const QTextCharFormat &format)
{
    // With no family set the list is empty and the run names no font. Families after the first are
    // not written.
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

class Writer {
public:
    explicit Writer(const QTextDocument &document) : m_document(document) {}
    QByteArray write();

private:
    void collectFontsAndColours();
    // Entry 0 of the colour table is the automatic colour, so the first gathered colour is number
    // 1. Alpha plays no part, as rgb() drops it both here and when gathering.
    int colourIndex(const QColor &colour) const { return int(m_colours.indexOf(colour.rgb())) + 1; }
    QByteArray paragraphProperties(const QTextBlockFormat &format) const;
    QByteArray characterProperties(const QTextCharFormat &format) const;
    static QByteArray escaped(QStringView text);

    const QTextDocument &m_document;
    QStringList m_fonts;
    QList<QRgb> m_colours;
};

QByteArray Writer::write()
{
    collectFontsAndColours();
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\uc1";
    if (!m_fonts.isEmpty()) {
        out += "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(m_fonts[i]) + ";}";
        out += '}';
    }
    if (!m_colours.isEmpty()) {
        // The lone semicolon is the empty entry 0 that colourIndex() counts on.
        out += "{\\colortbl ;";
        for (QRgb colour : m_colours)
            out += "\\red" + QByteArray::number(qRed(colour)) + "\\green" + QByteArray::number(qGreen(colour)) +
                   "\\blue" + QByteArray::number(qBlue(colour)) + ';';
        out += '}';
    }
    out += '\n';
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        out += paragraphProperties(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QByteArray properties = characterProperties(fragment.charFormat());
            // The closing brace ends the run's formatting, so no run has to switch anything off.
            // The space ends the last control word and is swallowed by the reader; with no
            // properties before it, it would show up as text.
            out += '{' + properties + (properties.isEmpty() ? "" : " ") + escaped(fragment.text()) + '}';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

void Writer::collectFontsAndColours()
{
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = familyOf(format);
            if (!family.isEmpty() && !m_fonts.contains(family))
                m_fonts.append(family);
            for (const QBrush &brush : {format.foreground(), format.background()})
                if (brush.style() != Qt::NoBrush && !m_colours.contains(brush.color().rgb()))
                    m_colours.append(brush.color().rgb());
        }
    }
}

QByteArray Writer::paragraphProperties(const QTextBlockFormat &format) const
{
    // \pard clears what the previous paragraph set, so zero margins need no control word.
    QByteArray out = "\\pard";
    // The mask also lets AlignAbsolute through, so the alignments are tested as bits, not by
    // equality.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify) out += "\\qj";
    else if (horizontal & Qt::AlignHCenter) out += "\\qc";
    else if (horizontal & Qt::AlignRight) out += "\\qr";
    else out += "\\ql";
    const auto twips = [](double pixels) { return QByteArray::number(qRound(pixels * kTwipsPerPixel)); };
    if (format.leftMargin() != 0) out += "\\li" + twips(format.leftMargin());
    if (format.rightMargin() != 0) out += "\\ri" + twips(format.rightMargin());
    if (format.textIndent() != 0) out += "\\fi" + twips(format.textIndent());
    if (format.topMargin() != 0) out += "\\sb" + twips(format.topMargin());
    if (format.bottomMargin() != 0) out += "\\sa" + twips(format.bottomMargin());
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out += "\\pagebb";
    return out + ' ';
}

QByteArray Writer::characterProperties(const QTextCharFormat &format) const
{
    QByteArray out;
    if (format.fontWeight() >= QFont::Bold) out += "\\b";
    if (format.fontItalic()) out += "\\i";
    if (format.fontUnderline()) out += "\\ul";
    if (format.fontStrikeOut()) out += "\\strike";
    const QString family = familyOf(format);
    if (!family.isEmpty()) out += "\\f" + QByteArray::number(m_fonts.indexOf(family));
    // \fs counts half points: 10.5 points becomes \fs21. A font sized in pixels has no point size
    // and gets no \fs.
    if (format.fontPointSize() > 0) out += "\\fs" + QByteArray::number(qRound(format.fontPointSize() * 2));
    if (format.foreground().style() != Qt::NoBrush)
        out += "\\cf" + QByteArray::number(colourIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        out += "\\highlight" + QByteArray::number(colourIndex(format.background().color()));
    return out;
}

QByteArray Writer::escaped(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0xFFFC: continue; // an embedded object: nothing to write
        default: break;
        }
        if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else if (const auto byte = windows1251Bytes().constFind(unit); byte != windows1251Bytes().cend()) {
            out += "\\'" + QByteArray::number(*byte, 16).rightJustified(2, '0');
        } else {
            // Each UTF-16 unit as a signed 16-bit number, with '?' for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(unit)) + '?';
        }
    }
    return out;
}

} // namespace

namespace RtfWriter {

QByteArray write(const QTextDocument &document)
{
    return Writer(document).write();
}

} // namespace RtfWriter
