#pragma once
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
    // A format made only of day, month, year, hour, minute and second numbers
    // and plain separators is written directly; any other goes to QLocale.
    struct Piece {
        char16_t field = 0; // 'd', 'M', 'y', 'h', 'H', 'm', 's', 'z' or 0 for literal text
        int width = 0;
        QString literal;
    };
    static bool compile(const QString &format, QList<Piece> &pieces);
    static void append(QString &out, const QList<Piece> &pieces, const QDate &date, const QTime &time);

    void appendDate(QString &out, const QDate &date) const;
    void appendTime(QString &out, const QTime &time) const;
    void appendNumber(QString &out, double number) const;

    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QList<Piece> m_datePieces;
    QList<Piece> m_timePieces;
    bool m_fastDate = false;
    bool m_fastTime = false;
    QString m_decimalPoint;
};
