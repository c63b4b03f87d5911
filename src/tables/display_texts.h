#pragma once
#include "tables/moment_format.h"
#include "tables/table_rows.h"
#include <QLocale>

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

private:
    void appendNumber(QString &out, double number) const;

    QLocale m_locale;
    MomentFormat m_date;
    MomentFormat m_time;
    QString m_decimalPoint;
};
