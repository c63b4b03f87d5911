#include "tables/display_texts.h"
#include "platform/date_time_texts.h"
#include <QDateTime>
#include <charconv>
#include <cmath>

DisplayTexts::DisplayTexts()
    : m_locale(DateTimeTexts::locale()),
      m_dateFormat(DateTimeTexts::shortDateFormat()),
      m_timeFormat(DateTimeTexts::longTimeFormat())
{
    const bool westernDigits = m_locale.zeroDigit() == QStringLiteral("0");
    m_fastDate = westernDigits && compile(m_dateFormat, m_datePieces);
    m_fastTime = westernDigits && compile(m_timeFormat, m_timePieces);
    m_decimalPoint = m_locale.decimalPoint();
    if (m_decimalPoint.isEmpty()) m_decimalPoint = QStringLiteral(".");
}

bool DisplayTexts::compile(const QString &format, QList<Piece> &pieces)
{
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format.at(i).unicode();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).unicode() == c) ++run;
        switch (c) {
        case u'd':
        case u'M':
            if (run > 2) return false; // day and month names
            pieces.append({c, int(run), {}});
            break;
        case u'y':
            if (run != 2 && run != 4) return false;
            pieces.append({c, int(run), {}});
            break;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            if (run > 2) return false;
            pieces.append({c, int(run), {}});
            break;
        case u'z':
            if (run != 3 && run != 1) return false;
            pieces.append({c, int(run), {}});
            break;
        default:
            if (QChar(c).isLetter() || c == u'\'') return false; // AM/PM, quoted text, zones ...
            pieces.append({0, 0, QString(run, QChar(c))});
            break;
        }
        i += run;
    }
    return true;
}

namespace {
void appendDigits(QString &out, int value, int width)
{
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    char16_t digits[12];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value && count < 12);
    for (int i = count; i < width; ++i) out += u'0';
    while (count) out += QChar(digits[--count]);
}
} // namespace

void DisplayTexts::append(QString &out, const QList<Piece> &pieces, const QDate &date, const QTime &time)
{
    for (const Piece &piece : pieces) {
        switch (piece.field) {
        case u'd': appendDigits(out, date.day(), piece.width); break;
        case u'M': appendDigits(out, date.month(), piece.width); break;
        case u'y': appendDigits(out, piece.width == 2 ? date.year() % 100 : date.year(), piece.width); break;
        case u'h': // without an AM/PM marker 'h' is the 24-hour clock too
        case u'H': appendDigits(out, time.hour(), piece.width); break;
        case u'm': appendDigits(out, time.minute(), piece.width); break;
        case u's': appendDigits(out, time.second(), piece.width); break;
        case u'z': appendDigits(out, time.msec(), piece.width); break;
        default: out += piece.literal; break;
        }
    }
}

void DisplayTexts::appendDate(QString &out, const QDate &date) const
{
    if (!m_fastDate || date.year() < 1) {
        out += m_locale.toString(date, m_dateFormat);
        return;
    }
    append(out, m_datePieces, date, QTime());
}

void DisplayTexts::appendTime(QString &out, const QTime &time) const
{
    if (!m_fastTime) {
        out += m_locale.toString(time, m_timeFormat);
        return;
    }
    append(out, m_timePieces, QDate(), time);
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
        if (value.date.isValid()) appendDate(scratch, value.date);
        return scratch;
    case TableValue::Time:
        if (value.time.isValid()) appendTime(scratch, value.time);
        return scratch;
    case TableValue::DateTime:
        if (!value.date.isValid() || !value.time.isValid()) return scratch;
        appendDate(scratch, value.date);
        // A moment at midnight shows as its date alone.
        if (kind == TableField::Time || value.time != QTime(0, 0)) {
            scratch += u' ';
            appendTime(scratch, value.time);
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
