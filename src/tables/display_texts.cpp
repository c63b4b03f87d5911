/*
 * Converts typed table values to display text, with the locale and formats fetched once in the
 * constructor. text() handles every value type, writing into the caller's scratch string or
 * returning a view of existing text. asciiText() is a shortcut for numbers and logicals that needs
 * no QString; when it returns nothing, the caller turns to text(). Both must write a number the
 * same way, so their magnitude limits and decimal separator have to change together.
 */
#include "tables/display_texts.h"
#include "base/date_time_texts.h"
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>

DisplayTexts::DisplayTexts()
    : m_locale(DateTimeTexts::locale()),
      m_date(m_locale, DateTimeTexts::shortDateFormat(), MomentFormat::Dates),
      m_time(m_locale, DateTimeTexts::longTimeFormat(), MomentFormat::Times)
{
    m_decimalPoint = m_locale.decimalPoint();
    if (m_decimalPoint.isEmpty()) m_decimalPoint = QStringLiteral(".");
    // Left at 0 for a longer or non-ASCII separator, which makes asciiText() decline floats.
    if (m_decimalPoint.size() == 1 && m_decimalPoint.at(0).unicode() < 0x80)
        m_asciiPoint = char(m_decimalPoint.at(0).unicode());
}

std::string_view DisplayTexts::asciiText(const TableValue &value, std::array<char, 64> &room) const
{
    char *const start = room.data();
    switch (value.type) {
    case TableValue::Integer:
        // A 64-bit integer needs at most 20 characters, so the room suffices and no error check is
        // needed.
        return {start, size_t(std::to_chars(start, start + room.size(), value.integer).ptr - start)};
    case TableValue::Float: {
        // As appendNumber writes everyday magnitudes; the rest go through it.
        const double magnitude = std::abs(value.number);
        // The negated range also turns away NaN, for which every comparison is false. Zero is
        // declined too and left to appendNumber.
        if (!m_asciiPoint || !(magnitude >= 1e-7 && magnitude < 1e15)) return {};
        const auto result = std::to_chars(start, start + room.size(), value.number, std::chars_format::fixed);
        if (result.ec != std::errc()) return {};
        if (m_asciiPoint != '.')
            if (char *point = std::find(start, result.ptr, '.'); point != result.ptr) *point = m_asciiPoint;
        return {start, size_t(result.ptr - start)};
    }
    case TableValue::Logical:
        return value.logical ? std::string_view("True") : std::string_view("False");
    default:
        return {};
    }
}

void DisplayTexts::appendNumber(QString &out, double number) const
{
    // Plain digits for everyday magnitudes, an exponent only for extreme ones.
    const double magnitude = std::abs(number);
    // Zero counts as plain although it lies below the lower limit; otherwise it would be given the
    // exponent format.
    const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e15);
    char digits[64];
    QString slow;
    QLatin1StringView text;
    if (plain && number != 0) {
        const auto result = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
        text = QLatin1StringView(digits, result.ptr - digits);
    } else {
        // The C locale guarantees a point as separator, which the replacement below looks for.
        slow = QLocale::c().toString(number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    const qsizetype start = out.size();
    if (slow.isEmpty()) out += text;
    else out += slow;
    if (m_decimalPoint != u'.') {
        // The search starts where this number begins, so points already in out are left alone.
        const qsizetype point = out.indexOf(u'.', start);
        if (point >= 0) out.replace(point, 1, m_decimalPoint);
    }
}

QStringView DisplayTexts::text(const TableValue &value, TableField::Kind kind, QString &scratch) const
{
    // Emptied with resize(0) so that its buffer can be reused for the next value.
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
        // Both parts must be valid: a good date with an unusable time shows nothing, not the date
        // alone.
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
    // toString() copies the text while scratch and the temporary value still exist.
    return text(TableValue::of(value), kind, scratch).toString();
}
