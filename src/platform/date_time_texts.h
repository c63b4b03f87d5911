#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates in the user's short date format and times in the long time format,
// both from the locale of LC_TIME at the moment of formatting.
namespace DateTimeTexts {

// The locale used for dates and times: the seams' when they fix one.
QLocale locale();

QString shortDateFormat();
QString longTimeFormat(); // without a time-zone part

QString shortDate(const QDate &date);
QString longTime(const QTime &time);
QString dateAndTime(const QDateTime &moment); // short date, a blank, long time

// Parse back in the same formats; an invalid result when the text does not parse.
QDate parseShortDate(const QString &text);
QTime parseLongTime(const QString &text);

} // namespace DateTimeTexts
