#pragma once
#include "tables/table_rows.h"

// Where a date, time or moment value falls on one line, as tables order them:
// its Julian day and its millisecond of that day. Times alone count from the
// first day of year 1.
struct MomentKey {
    qint64 day;
    qint32 millisecond;

    static MomentKey of(const TableValue &value)
    {
        const QDate date = value.type == TableValue::Time ? QDate(1, 1, 1) : value.date;
        const QTime time = value.type == TableValue::Date ? QTime(0, 0) : value.time;
        return {date.toJulianDay(), qint32(time.msecsSinceStartOfDay())};
    }

    qint64 milliseconds() const { return day * 86400000 + millisecond; }
};
