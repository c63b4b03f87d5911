#include "tables/paradox_values.h"
#include "tables/code_page.h"
#include "tables/paradox_memo_file.h"
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

constexpr qint64 dayOffset = 1721425; // day 1 of year 1 as a Julian day, less one
constexpr qint64 msPerDay = 86400000;
// Timestamps beyond the year 9999 are taken as damage.
constexpr double lastTimestamp = 3652060.0 * msPerDay;

QByteArrayView untilNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul >= 0 ? bytes.first(nul) : bytes;
}

QByteArrayView trimmedRight(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return bytes.first(end);
}

bool allZero(const char *raw, int length)
{
    for (int i = 0; i < length; ++i)
        if (raw[i]) return false;
    return true;
}

// An integer of size bytes, stored with its sign bit flipped.
template <typename T> T storedInteger(const char *raw)
{
    using U = std::make_unsigned_t<T>;
    U bits = qFromBigEndian<U>(raw);
    bits ^= U(U(1) << (sizeof(U) * 8 - 1));
    return T(bits);
}

// A double stored with its sign bit set when positive, all bits inverted when negative.
double storedDouble(const char *raw)
{
    quint64 bits = qFromBigEndian<quint64>(raw);
    bits = (bits & 0x8000000000000000ull) ? bits ^ 0x8000000000000000ull : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TableField::Kind ParadoxValues::kindOf(quint8 type)
{
    switch (type) {
    case ParadoxType::Alpha: return TableField::Text;
    case ParadoxType::Date: return TableField::Date;
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::AutoInc: return TableField::Integer;
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Bcd: return TableField::Float;
    case ParadoxType::Logical: return TableField::Logical;
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo: return TableField::Memo;
    case ParadoxType::Time: return TableField::Time;
    case ParadoxType::Timestamp: return TableField::DateTime;
    default: return TableField::Binary;
    }
}

TableValue ParadoxValues::value(const ParadoxField &field, const char *raw, QString &text, QByteArray &bytes)
{
    const int length = field.length;
    if (field.type != ParadoxType::Alpha && allZero(raw, length)) return {}; // an empty value
    // A number field declared shorter than its type is read as empty; one
    // declared longer is read from its first bytes.
    switch (field.type) {
    case ParadoxType::Alpha: {
        const QByteArrayView stored = trimmedRight(untilNul(QByteArrayView(raw, length)));
        if (stored.isEmpty()) return {};
        m_codePage.decodeInto(stored, text);
        return TableValue::ofText(text);
    }
    case ParadoxType::Date: {
        if (length < 4) return {};
        const qint32 days = storedInteger<qint32>(raw);
        if (days <= 0) return {};
        return TableValue::ofDate(QDate::fromJulianDay(days + dayOffset));
    }
    case ParadoxType::Short:
        return length < 2 ? TableValue() : TableValue::ofInteger(storedInteger<qint16>(raw));
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
        return length < 4 ? TableValue() : TableValue::ofInteger(storedInteger<qint32>(raw));
    case ParadoxType::Currency:
    case ParadoxType::Number:
        return length < 8 ? TableValue() : TableValue::ofFloat(storedDouble(raw));
    case ParadoxType::Logical: {
        const quint8 stored = quint8(raw[0]) ^ 0x80;
        return TableValue::ofLogical(stored != 0);
    }
    case ParadoxType::Time: {
        if (length < 4) return {};
        const qint32 milliseconds = storedInteger<qint32>(raw);
        if (milliseconds < 0 || milliseconds >= msPerDay) return {};
        return TableValue::ofTime(QTime::fromMSecsSinceStartOfDay(milliseconds));
    }
    case ParadoxType::Timestamp: {
        if (length < 8) return {};
        const double milliseconds = storedDouble(raw);
        // Not a number, nothing or beyond any calendar: empty.
        if (!(milliseconds > 0 && milliseconds < lastTimestamp)) return {};
        const qint64 whole = qint64(milliseconds);
        const QDate date = QDate::fromJulianDay(whole / msPerDay + dayOffset);
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(whole % msPerDay));
        return TableValue::ofDateTime(date, time);
    }
    case ParadoxType::Bcd: return bcd(raw, field.decimals, text);
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo: return memo(raw, length, text);
    default:
        // Bytes, graphics and other binary data have no display text.
        bytes = QByteArray(raw, length);
        return TableValue::ofBytes(bytes);
    }
}

// A memo field holds the memo's first bytes (its leader), then the memo's
// blob pointer, its size and a modification number. A memo that fits is all
// in the record; a longer one is in the .MB file, and when that cannot give it
// the leader stands for it.
TableValue ParadoxValues::memo(const char *raw, int length, QString &text)
{
    if (length < 10) return {};
    const int inRecord = length - 10;
    const quint32 pointer = qFromLittleEndian<quint32>(raw + inRecord);
    const quint32 size = qFromLittleEndian<quint32>(raw + inRecord + 4);
    if (size == 0) return {};
    QByteArrayView stored = QByteArrayView(raw, qMin<qint64>(size, inRecord));
    if (size > quint32(inRecord)) {
        if (const std::optional<QByteArrayView> held = m_memos.memo(pointer, size)) stored = *held;
    }
    stored = untilNul(stored);
    if (stored.isEmpty()) return {};
    m_codePage.decodeInto(stored, text);
    return TableValue::ofText(text);
}

// 17 bytes: the first holds the sign (bit 7 set when positive) and the count
// of digits after the point; then 32 digits, one a nibble, inverted when
// negative. Digits after the point are the last ones.
TableValue ParadoxValues::bcd(const char *raw, int decimals, QString &text)
{
    constexpr int digitCount = 32;
    decimals = qBound(0, decimals, digitCount);
    const bool positive = quint8(raw[0]) & 0x80;
    const int flip = positive ? 0 : 0x0F;
    auto digit = [&](int i) {
        const quint8 byte = quint8(raw[1 + i / 2]);
        const int nibble = ((i % 2) ? byte & 0x0F : byte >> 4) ^ flip;
        return nibble;
    };
    QByteArray number;
    if (!positive) number += '-';
    bool leading = true;
    for (int i = 0; i < digitCount - decimals; ++i) {
        const int d = digit(i);
        if (d > 9) return {};
        if (leading && d == 0) continue;
        leading = false;
        number += char('0' + d);
    }
    if (leading) number += '0';
    if (decimals > 0) {
        number += '.';
        for (int i = digitCount - decimals; i < digitCount; ++i) {
            const int d = digit(i);
            if (d > 9) return {};
            number += char('0' + d);
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok) return TableValue::ofFloat(value);
    text = QString::fromLatin1(number);
    return TableValue::ofText(text);
}
