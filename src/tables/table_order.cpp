#include "tables/table_order.h"
#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace TableOrder {

std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names)
{
    QList<int> indexes;
    const QStringList parts = names.split(u';');
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (name.isEmpty()) continue;
        int found = -1;
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) return std::nullopt;
        indexes.append(found);
    }
    return indexes;
}

namespace {
enum Rank { Empty, Number, Logical, Moment, Text, Bytes, Other };

Rank rankOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return Empty;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return Number;
    case QMetaType::Bool:
        return Logical;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return Moment;
    case QMetaType::QString:
        return Text;
    case QMetaType::QByteArray:
        return Bytes;
    default:
        return Other;
    }
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QDateTime asMoment(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1, 1, 1), value.toTime());
    default:
        return value.toDateTime();
    }
}
} // namespace

int compareValues(const QVariant &a, const QVariant &b)
{
    const Rank ra = rankOf(a), rb = rankOf(b);
    if (ra != rb) return threeWay(int(ra), int(rb));
    switch (ra) {
    case Empty:
        return 0;
    case Number:
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return threeWay(a.toDouble(), b.toDouble());
        return threeWay(a.toLongLong(), b.toLongLong());
    case Logical:
        return threeWay(int(a.toBool()), int(b.toBool()));
    case Moment:
        if (a.typeId() == b.typeId() && a.typeId() == QMetaType::QTime)
            return threeWay(a.toTime(), b.toTime());
        return threeWay(asMoment(a), asMoment(b));
    case Text:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case Bytes:
        return threeWay(a.toByteArray(), b.toByteArray());
    case Other:
        return a.toString().compare(b.toString());
    }
    return 0;
}

QList<int> sortedRecords(const TableData &data, const QList<int> &fieldIndexes)
{
    QList<int> order(data.records.size());
    std::iota(order.begin(), order.end(), 0);
    if (fieldIndexes.isEmpty()) return order;
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const QList<QVariant> &a = data.records.at(left);
        const QList<QVariant> &b = data.records.at(right);
        for (int field : fieldIndexes) {
            const QVariant none;
            const int result = compareValues(field < a.size() ? a.at(field) : none,
                                             field < b.size() ? b.at(field) : none);
            if (result != 0) return result < 0;
        }
        return false;
    });
    return order;
}

} // namespace TableOrder
