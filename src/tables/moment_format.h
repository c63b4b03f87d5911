#pragma once
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <array>

// A date or time format of a locale, taken apart once so that each value is
// written without going through QLocale::toString: day, month, year, hour,
// minute, second and millisecond numbers, the locale's month and day names and
// its AM/PM texts, and plain separators. A format with anything else (quoted
// text, eras, zones, unusual field widths) or a locale with other digits is
// left to QLocale, and so are dates before year 1. Either way the text equals
// QLocale::toString's.
class MomentFormat {
public:
    enum Of { Dates, Times };
    MomentFormat(const QLocale &locale, const QString &format, Of of);

    // True when values are written directly rather than through QLocale.
    bool isDirect() const { return m_direct; }

    void appendDate(QString &out, const QDate &date) const;
    void appendTime(QString &out, const QTime &time) const;

private:
    enum Field : char16_t {
        Literal = 0,
        Day = u'd',
        DayName = u'D',
        Month = u'M',
        MonthName = u'N',
        Year = u'y',
        Hour = u'H',
        Hour12 = u'h',
        Minute = u'm',
        Second = u's',
        Millisecond = u'z',
        AmPm = u'a',
    };
    struct Piece {
        Field field = Literal;
        int width = 0;  // digits, or 3 for short names and 4 for long ones
        QString text;   // a literal, or the marker's text before noon
        QString other;  // the marker's text after noon
    };
    bool compile(const QString &format, Of of);
    void takeNames();

    QLocale m_locale;
    QString m_format;
    QList<Piece> m_pieces;
    bool m_direct = false;
    std::array<QString, 12> m_shortMonths, m_longMonths;
    std::array<QString, 7> m_shortDays, m_longDays; // Monday first
};
