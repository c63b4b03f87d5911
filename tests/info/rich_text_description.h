/*
 * Turns the formatting of a QTextDocument into short strings, so that a test can compare it with a
 * literal or with another document. Character and block formats each become a list of marks, and
 * the document-wide functions walk blocks and their fragments and join those marks with the text.
 */
#pragma once
// Short descriptions of a document's paragraphs and character runs, so that
// tests compare formatting as text.
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// Marks come in a fixed order and unset properties add nothing, so a run without formatting gives
// an empty string.
inline QString describeCharFormat(const QTextCharFormat &format)
{
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold) parts << "b";
    if (format.fontItalic()) parts << "i";
    if (format.fontUnderline()) parts << "u";
    if (format.fontStrikeOut()) parts << "s";
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) parts << "font=" + families.first();
    // The point size is 0 when the format does not set one.
    if (format.fontPointSize() > 0) parts << "size=" + QString::number(format.fontPointSize());
    if (format.foreground().style() != Qt::NoBrush) parts << "fg=" + format.foreground().color().name();
    if (format.background().style() != Qt::NoBrush) parts << "bg=" + format.background().color().name();
    return parts.join(' ');
}

inline QString describeBlockFormat(const QTextBlockFormat &format)
{
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    QStringList parts;
    // One letter is written in any case; a format without an alignment falls through to "l".
    parts << (alignment & Qt::AlignJustify ? "j" : alignment & Qt::AlignHCenter ? "c" : alignment & Qt::AlignRight ? "r" : "l");
    // An inch has 1440 twips and 96 pixels at the usual resolution, hence 15 a pixel: a margin of
    // 48 pixels is written as 720.
    const auto twips = [](double pixels) { return QString::number(qRound(pixels * 15)); };
    if (format.leftMargin() != 0) parts << "li=" + twips(format.leftMargin());
    if (format.rightMargin() != 0) parts << "ri=" + twips(format.rightMargin());
    if (format.textIndent() != 0) parts << "fi=" + twips(format.textIndent());
    if (format.topMargin() != 0) parts << "sb=" + twips(format.topMargin());
    if (format.bottomMargin() != 0) parts << "sa=" + twips(format.bottomMargin());
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) parts << "pagebb";
    return parts.join(' ');
}

inline QStringList describeBlocks(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks << describeBlockFormat(block.blockFormat());
    return blocks;
}

// Every paragraph as its format followed by its runs: "c [bold|b][ text|]".
inline QStringList describeDocument(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = describeBlockFormat(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            line += " [" + it.fragment().text() + "|" + describeCharFormat(it.fragment().charFormat()) + "]";
        lines << line;
    }
    return lines;
}

// The format of the run that holds the text.
inline QString describeRunWith(const QTextDocument &document, const QString &text)
{
    // The first fitting run in document order wins. Text that is spread over two runs is not
    // found, because each fragment is looked at alone.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return describeCharFormat(it.fragment().charFormat());
    return QStringLiteral("<no run holds %1>").arg(text);
}
