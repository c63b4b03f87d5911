#pragma once
#include "tables/table_source.h"
#include <QLocale>

// Turns values into their display texts with the user's date and time formats
// as they are when it is made; keep one for a whole walk over a table.
class DisplayTexts {
public:
    DisplayTexts();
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

    QString date(const QDate &date) const;
    QString time(const QTime &time) const;

    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QList<Piece> m_datePieces;
    QList<Piece> m_timePieces;
    bool m_fastDate = false;
    bool m_fastTime = false;
};
