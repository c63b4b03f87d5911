/*
 * Builds the Russian texts for the status bars and count boxes, and splits a window width into
 * panel widths. No state is kept here: the clock, the random source and the launch count come in
 * as arguments. tick() puts the changing values together for the form's timer, which hands them to
 * the panels.
 */
#include "shell/status_texts.h"
#include "base/date_time_texts.h"

namespace StatusTexts {

QString timeText(const QTime &time) { return QStringLiteral("Время: ") + DateTimeTexts::longTime(time); }
QString dateText(const QDate &date) { return QStringLiteral("Дата: ") + DateTimeTexts::shortDate(date); }
QString launchCountText(int launchCount) { return QStringLiteral("Количество запусков: ") + QString::number(launchCount); }
QString fontText(const QString &fontName) { return QStringLiteral("Шрифт: ") + fontName; }
QString sizeText(int pointSize) { return QStringLiteral("Размер: ") + QString::number(pointSize); }
QString characterCountText(qint64 characters) { return QStringLiteral("Количество знаков: ") + QString::number(characters); }

QString launchCountBoxText(int launchCount)
{
    return QStringLiteral("Количество запусков программы равно ") + QString::number(launchCount);
}
QString launchCountBoxCaption() { return QStringLiteral("Запуски программы"); }
QString lineCountBoxText(int lines) { return QStringLiteral("Количество строк равно ") + QString::number(lines); }
QString lineCountBoxCaption() { return QStringLiteral("Сообщение о количестве строк"); }

QList<int> lowerBarWidths(int windowWidth)
{
    // Integer division drops the remainder: 1000 gives 142, 142, 426 and 284, together 994.
    // StatusBar stretches its last panel over the rest.
    const int seventh = windowWidth / 7;
    return {seventh, seventh, seventh * 3, seventh * 2};
}

QList<int> upperBarWidths(int windowWidth)
{
    const int quarter = windowWidth / 4;
    return {quarter, quarter, quarter, quarter};
}

Tick tick(BannerRandom &random, const std::function<QDateTime()> &now, int launchCount)
{
    Tick t;
    // The order of the two draws matters: swapped, the same random sequence would give another
    // colour and another size.
    t.bannerColour = static_cast<qint32>(random.below(16777215));
    t.bannerSize = static_cast<int>(random.below(15));
    t.time = timeText(now().time());
    t.date = dateText(now().date());
    t.launches = launchCountText(launchCount);
    return t;
}

} // namespace StatusTexts
