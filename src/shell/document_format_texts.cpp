/*
 * Composes the Russian wording for encodings and line ends, holding no state and showing nothing
 * itself. Captions, status and questions take their names from encodingName(), so a change there
 * reaches all of them, and also the object names DocumentFormat derives from it.
 */
#include "shell/document_format_texts.h"
#include <QDir>

QList<TextEncoding> DocumentFormatTexts::choosableEncodings()
{
    // An encoding added here also needs a case in encodingName(), or its captions end in a blank.
    return {TextEncoding::Windows1251, TextEncoding::Utf8, TextEncoding::Koi8R, TextEncoding::Cp866};
}

QString DocumentFormatTexts::encodingName(TextEncoding encoding)
{
    // Without a default case the compiler can warn when an enumerator has no name; the empty
    // string below serves values outside the list.
    switch (encoding) {
    case TextEncoding::Windows1251: return QStringLiteral("windows-1251");
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom: return QStringLiteral("UTF-8");
    case TextEncoding::Koi8R: return QStringLiteral("KOI8-R");
    case TextEncoding::Cp866: return QStringLiteral("CP866");
    }
    return QString();
}

QString DocumentFormatTexts::lineEndsName(LineEnds ends)
{
    return ends == LineEnds::Lf ? QStringLiteral("LF") : QStringLiteral("CR LF");
}

QString DocumentFormatTexts::statusText(TextEncoding encoding, LineEnds ends)
{
    QString name = encodingName(encoding);
    // encodingName() gives both UTF-8 kinds the same name, so the mark is told apart here: "UTF-8
    // BOM · LF" against "UTF-8 · LF".
    if (encoding == TextEncoding::Utf8WithBom)
        name += QStringLiteral(" BOM");
    return name + QStringLiteral(" · ") + lineEndsName(ends);
}

TextEncoding DocumentFormatTexts::choiceOf(TextEncoding encoding)
{
    // For comparing and for finding menu items; the document keeps its real encoding, mark
    // included.
    return encoding == TextEncoding::Utf8WithBom ? TextEncoding::Utf8 : encoding;
}

QString DocumentFormatTexts::saveInCaption(TextEncoding encoding)
{
    return QStringLiteral("Сохранять в ") + encodingName(encoding);
}

QString DocumentFormatTexts::reopenInCaption(TextEncoding encoding)
{
    return QStringLiteral("Открыть заново в ") + encodingName(encoding);
}

QString DocumentFormatTexts::noFileText(TextEncoding encoding)
{
    return QStringLiteral("Документ ещё не записан в файл, и открыть его заново в кодировке %1 нельзя.\n"
                          "Откройте файл командой \"Открыть\" или сохраните документ.")
        .arg(encodingName(encoding));
}

QString DocumentFormatTexts::reopenModifiedText(const QString &fileName, TextEncoding encoding,
                                               const QString &recoveryFolder)
{
    // One arg() call fills all the markers in a single pass, so a file name that itself contains
    // "%2" is left as it is. Chained calls would substitute inside it.
    return QStringLiteral("Документ изменён. Открыть файл %1 заново в кодировке %2?\n"
                          "Если да, несохранённый текст будет сохранён для восстановления в папке\n%3\n"
                          "(меню \"Файл\", \"Восстановить несохранённое…\").")
        .arg(fileName, encodingName(encoding), QDir::toNativeSeparators(recoveryFolder));
}

QString DocumentFormatTexts::reopenUndecodableText(const QString &fileName, TextEncoding encoding, qint64 bytes)
{
    // %2 stands twice and both places get the encoding name. The count is turned into a string
    // because this form of arg() takes only strings.
    return QStringLiteral("Файл %1 нельзя прочитать в кодировке %2 без потерь: байтов, которые не подходят к ней, — %3.\n"
                          "В тексте на их месте будет знак «\uFFFD», а сохранение запишет в файл этот знак вместо них.\n"
                          "Всё равно открыть файл в кодировке %2?\n"
                          "Если нет, текст и его кодировка останутся как есть.")
        .arg(fileName, encodingName(encoding), QString::number(bytes));
}

QString DocumentFormatTexts::saveReplacedText(TextEncoding encoding, qint64 bytes)
{
    // The encoding named is the one the document was read in, and the count is of file bytes that
    // did not fit it.
    return QStringLiteral("Документ прочитан в кодировке %1, и байты файла, которые не подходят к ней (их %2), "
                          "показаны знаком «\uFFFD».\n"
                          "При сохранении в файл будет записан этот знак, а исходные байты пропадут.\n"
                          "Всё равно сохранить?")
        .arg(encodingName(encoding), QString::number(bytes));
}
