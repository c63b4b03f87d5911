/*
 * Converts values between QVariant and TableValue, so that records can be kept as variants and
 * read again later. Going in, text and bytes are borrowed from the variant; coming out, they are
 * copied and no longer depend on the reader's buffers. An empty string does not survive the round
 * trip as text, because ofText turns it into an empty value.
 */
#include "tables/table_rows.h"
#include <QDateTime>

TableValue TableValue::of(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The view must point into the variant's own string, not a copy.
        const QString *text = static_cast<const QString *>(value.constData());
        return ofText(*text);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return ofInteger(value.toLongLong());
    case QMetaType::Double:
        return ofFloat(value.toDouble());
    case QMetaType::Bool:
        return ofLogical(value.toBool());
    case QMetaType::QDate:
        return ofDate(value.toDate());
    case QMetaType::QTime:
        return ofTime(value.toTime());
    case QMetaType::QDateTime: {
        // Only the date and clock time are kept, as the variant's own time zone shows them;
        // toVariant later joins them as local time.
        const QDateTime moment = value.toDateTime();
        return ofDateTime(moment.date(), moment.time());
    }
    case QMetaType::QByteArray:
        return ofBytes(*static_cast<const QByteArray *>(value.constData()));
    default: {
        TableValue v;
        v.type = Text;
        return v; // shown empty; no reader gives such values
    }
    }
}

QVariant TableValue::toVariant() const
{
    switch (type) {
    case Empty: return {};
    case Text: return text.toString();
    case Integer: return qlonglong(integer);
    case Float: return number;
    case Logical: return logical;
    case Date: return date;
    case Time: return time;
    case DateTime: return QDateTime(date, time);
    case Bytes: return bytes.toByteArray();
    }
    return {};
}
