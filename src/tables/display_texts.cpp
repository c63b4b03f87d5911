#include "tables/display_texts.h"
#include "platform/date_time_texts.h"
#include <QDateTime>
#include <charconv>
#include <cmath>

DisplayTexts::DisplayTexts()
    : m_locale(DateTimeTexts::locale()),
      m_date(m_locale, DateTimeTexts::shortDateFormat(), MomentFormat::Dates),
      m_time(m_locale, DateTimeTexts::longTimeFormat(), MomentFormat::Times)
{
    m_decimalPoint = m_locale.decimalPoint();
    if (m_decimalPoint.isEmpty()) m_decimalPoint = QStringLiteral(".");
}

void DisplayTexts::appendNumber(QString &out, double number) const
{
    // Plain digits for everyday magnitudes, an exponent only for extreme ones.
    const double magnitude = std::abs(number);
    const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e15);
    char digits[64];
    QString slow;
    QLatin1StringView text;
    if (plain && number != 0) {
        const auto result = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
        text = QLatin1StringView(digits, result.ptr - digits);
    } else {
        slow = QLocale::c().toString(number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    const qsizetype start = out.size();
    if (slow.isEmpty()) out += text;
    else out += slow;
    if (m_decimalPoint != u'.') {
        const qsizetype point = out.indexOf(u'.', start);
        if (point >= 0) out.replace(point, 1, m_decimalPoint);
    }
}

QStringView DisplayTexts::text(const TableValue &value, TableField::Kind kind, QString &scratch) const
{
    scratch.resize(0);
    switch (value.type) {
    case TableValue::Empty:
    case TableValue::Bytes:
        return {}; // binary values have no text to show
    case TableValue::Text:
        return value.text;
    case TableValue::Integer: {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value.integer);
        scratch += QLatin1StringView(digits, result.ptr - digits);
        return scratch;
    }
    case TableValue::Float:
        appendNumber(scratch, value.number);
        return scratch;
    case TableValue::Logical:
        return value.logical ? u"True" : u"False";
    // A date or time a reader could not make sense of (a NaN timestamp) shows nothing.
    case TableValue::Date:
        if (value.date.isValid()) m_date.appendDate(scratch, value.date);
        return scratch;
    case TableValue::Time:
        if (value.time.isValid()) m_time.appendTime(scratch, value.time);
        return scratch;
    case TableValue::DateTime:
        if (!value.date.isValid() || !value.time.isValid()) return scratch;
        m_date.appendDate(scratch, value.date);
        // A moment at midnight shows as its date alone.
        if (kind == TableField::Time || value.time != QTime(0, 0)) {
            scratch += u' ';
            m_time.appendTime(scratch, value.time);
        }
        return scratch;
    }
    return {};
}

QString DisplayTexts::text(const QVariant &value, TableField::Kind kind) const
{
    QString scratch;
    return text(TableValue::of(value), kind, scratch).toString();
}
