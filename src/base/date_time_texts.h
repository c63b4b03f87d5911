#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Dates in the user's short date format and times in the long time format,
// both from the locale of LC_TIME at the moment of formatting.
namespace DateTimeTexts {

// The locale used for dates and times: the fixed one when there is one,
// otherwise the user's LC_TIME.
QLocale locale();
// Fixes the locale of dates and times (tests); nothing returns to the user's own.
void fixLocale(const std::optional<QLocale> &locale);
const std::optional<QLocale> &fixedLocale();

QString shortDateFormat();
QString longTimeFormat(); // without a time-zone part

QString shortDate(const QDate &date);
QString longTime(const QTime &time);
QString dateAndTime(const QDateTime &moment); // short date, a blank, long time

// Parse back in the same formats; an invalid result when the text does not parse.
QDate parseShortDate(const QString &text);
QTime parseLongTime(const QString &text);

} // namespace DateTimeTexts
