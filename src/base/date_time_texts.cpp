/*
 * Formats and parses dates and times with a locale looked up anew at each call: the fixed one if
 * set, else the one the environment names, else Qt's system locale. Both directions take their
 * pattern from shortDateFormat() and longTimeFormat(), so a change to either affects reading and
 * writing alike.
 */
#include "base/date_time_texts.h"
#include <QRegularExpression>
#include <cstdlib>
#include <optional>

namespace DateTimeTexts {
namespace {
QLocale userTimeLocale()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty() && value != "C" && value != "POSIX") {
            QByteArray name = value;
            // Cuts the value down to language and country: "de_DE.UTF-8" becomes "de_DE", and
            // "ca_ES@valencia" becomes "ca_ES".
            const int dot = name.indexOf('.');
            if (dot >= 0) name.truncate(dot);
            const int at = name.indexOf('@');
            if (at >= 0) name.truncate(at);
            return QLocale(QString::fromLatin1(name));
        }
        // Only "C" or "POSIX" gets here non-empty. Such a value still outranks the variables after
        // it, so the search ends and the system locale is used.
        if (!value.isEmpty())
            break;
    }
    return QLocale::system();
}
} // namespace

std::optional<QLocale> &fixedOne()
{
    static std::optional<QLocale> fixed;
    return fixed;
}

void fixLocale(const std::optional<QLocale> &locale)
{
    fixedOne() = locale;
}

const std::optional<QLocale> &fixedLocale()
{
    return fixedOne();
}

QLocale locale()
{
    if (const std::optional<QLocale> &fixed = fixedOne())
        return *fixed;
    return userTimeLocale();
}

QString shortDateFormat()
{
    return locale().dateFormat(QLocale::ShortFormat);
}

QString longTimeFormat()
{
    QString format = locale().timeFormat(QLocale::LongFormat);
    // The zone ("t") is not part of a time of day.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    // "HH:mm:ss t" becomes "HH:mm:ss"; the blanks before the zone and parentheses around it go as
    // well.
    format.remove(zone);
    return format.trimmed();
}

QString shortDate(const QDate &date)
{
    return locale().toString(date, shortDateFormat());
}

QString longTime(const QTime &time)
{
    return locale().toString(time, longTimeFormat());
}

QString dateAndTime(const QDateTime &moment)
{
    return shortDate(moment.date()) + u' ' + longTime(moment.time());
}

QDate parseShortDate(const QString &text)
{
    QDate date = locale().toDate(text.trimmed(), shortDateFormat());
    // Two-digit years are read as 19xx, so the window is moved to 1950-2049: "49" gives 1949 and
    // then 2049, while "50" stays 1950. Formats with four-digit years are left alone.
    if (date.isValid() && shortDateFormat().count(u'y') == 2 && date.year() < 1950)
        date = date.addYears(100);
    return date;
}

QTime parseLongTime(const QString &text)
{
    return locale().toTime(text.trimmed(), longTimeFormat());
}

} // namespace DateTimeTexts
