#pragma once
#include "tables/moment_format.h"
#include "tables/table_rows.h"
#include <QLocale>
#include <array>
#include <string_view>

// Turns values into their display texts by the user's regional settings as
// they are when it is made; keep one for a whole walk over a table.
//
// One rule set per locale: dates and times in its short date and long time
// formats; numbers in plain digits with its decimal separator, no grouping
// (an exponent only for extreme magnitudes); logicals "True" and "False" in
// every locale; text as stored; nothing for an empty value or bytes.
class DisplayTexts {
public:
    DisplayTexts();
    // The text of a value: a view of its own text, or of scratch, which is
    // overwritten.
    QStringView text(const TableValue &value, TableField::Kind kind, QString &scratch) const;
    QString text(const QVariant &value, TableField::Kind kind) const;
    // The text of a number or logical value when it is plain ASCII, written
    // into room; empty for any other value (text() gives those).
    std::string_view asciiText(const TableValue &value, std::array<char, 64> &room) const;

private:
    void appendNumber(QString &out, double number) const;

    QLocale m_locale;
    MomentFormat m_date;
    MomentFormat m_time;
    QString m_decimalPoint;
    char m_asciiPoint = 0; // the decimal separator when it is one ASCII character
};
