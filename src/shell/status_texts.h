#pragma once
#include "shell/banner_random.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// The texts of the status bars, the clock tick and the count boxes.
namespace StatusTexts {

QString timeText(const QTime &time);      // "Время: ..."
QString dateText(const QDate &date);      // "Дата: ..."
QString launchCountText(int launchCount); // "Количество запусков: ..."
QString fontText(const QString &fontName);
QString sizeText(int pointSize);
QString characterCountText(qint64 characters);

QString launchCountBoxText(int launchCount);
QString launchCountBoxCaption();
QString lineCountBoxText(int lines);
QString lineCountBoxCaption();

// Panel widths of the lower and upper bar from the window's outer width.
QList<int> lowerBarWidths(int windowWidth);
QList<int> upperBarWidths(int windowWidth);

// What one clock tick shows. The banner's colour is an explicit colour value
// below 16777215 (never white); its size 0 stands for the font's default.
struct Tick {
    qint32 bannerColour = 0;
    int bannerSize = 0;
    QString time;
    QString date;
    QString launches;
};
// Draws colour then size, and reads the moment once for the time and again for the date.
Tick tick(BannerRandom &random, const std::function<QDateTime()> &now, int launchCount);

} // namespace StatusTexts
