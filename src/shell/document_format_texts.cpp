#include "shell/document_format_texts.h"

QList<TextEncoding> DocumentFormatTexts::choosableEncodings()
{
    return {TextEncoding::Windows1251, TextEncoding::Utf8, TextEncoding::Koi8R, TextEncoding::Cp866};
}

QString DocumentFormatTexts::encodingName(TextEncoding encoding)
{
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
    if (encoding == TextEncoding::Utf8WithBom)
        name += QStringLiteral(" BOM");
    return name + QStringLiteral(" · ") + lineEndsName(ends);
}

TextEncoding DocumentFormatTexts::choiceOf(TextEncoding encoding)
{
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

QString DocumentFormatTexts::reopenModifiedText(const QString &fileName, TextEncoding encoding)
{
    return QStringLiteral("Документ изменён. Открыть файл %1 заново в кодировке %2?\n"
                          "Несохранённые изменения будут потеряны.")
        .arg(fileName, encodingName(encoding));
}
