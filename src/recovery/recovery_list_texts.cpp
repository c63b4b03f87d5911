/*
 * Turns a kept copy's header and first bytes into display texts: row() fills the three cells in
 * the order of columnTitles(), and offerText() puts the same three strings into its question.
 */
#include "recovery/recovery_list_texts.h"
#include "base/date_time_texts.h"

namespace RecoveryListTexts {
namespace {
constexpr qsizetype kLongestFirstLine = 80;
}

QString firstLine(QByteArrayView utf8Start)
{
    const QString start = QString::fromUtf8(utf8Start);
    qsizetype from = 0;
    while (from < start.size()) {
        qsizetype end = from;
        while (end < start.size() && start[end] != u'\n' && start[end] != u'\r')
            ++end;
        const QString line = QStringView(start).sliced(from, end - from).trimmed().toString();
        from = end + 1;
        if (line.isEmpty())
            continue;
        if (line.size() <= kLongestFirstLine)
            return line;
        // One place is kept for the ellipsis: a line of 100 units becomes 79 and the ellipsis. If
        // unit 79 is a high surrogate, the cut moves back so that no pair is split.
        qsizetype cut = kLongestFirstLine - 1;
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        return line.left(cut) + u'…';
    }
    return QString();
}

QStringList columnTitles()
{
    return {QStringLiteral("Время"), QStringLiteral("Знаков"), QStringLiteral("Первая строка")};
}

QStringList row(const RecoveryStore::Entry &entry)
{
    return {DateTimeTexts::dateAndTime(entry.header.saved.toLocalTime()), QString::number(entry.header.characters),
            firstLine(entry.start)};
}

QString offerText(const RecoveryStore::Entry &entry)
{
    const QStringList texts = row(entry);
    // One arg() call with all three strings keeps a "%1" inside the user's text from being
    // replaced.
    return QStringLiteral("После прошлого запуска остался несохранённый текст (%1, знаков: %2):\n%3\n\n"
                          "Восстановить его сейчас?")
        .arg(texts[0], texts[1], texts[2]);
}

} // namespace RecoveryListTexts
