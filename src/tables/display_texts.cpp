#include "tables/display_texts.h"
#include "platform/date_time_texts.h"
#include <QDateTime>
#include <cmath>

DisplayTexts::DisplayTexts()
    : m_locale(DateTimeTexts::locale()),
      m_dateFormat(DateTimeTexts::shortDateFormat()),
      m_timeFormat(DateTimeTexts::longTimeFormat())
{
    const bool westernDigits = m_locale.zeroDigit() == QStringLiteral("0");
    m_fastDate = westernDigits && compile(m_dateFormat, m_datePieces);
    m_fastTime = westernDigits && compile(m_timeFormat, m_timePieces);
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
void appendNumber(QString &out, int value, int width)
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
        case u'd': appendNumber(out, date.day(), piece.width); break;
        case u'M': appendNumber(out, date.month(), piece.width); break;
        case u'y': appendNumber(out, piece.width == 2 ? date.year() % 100 : date.year(), piece.width); break;
        case u'h': // without an AM/PM marker 'h' is the 24-hour clock too
        case u'H': appendNumber(out, time.hour(), piece.width); break;
        case u'm': appendNumber(out, time.minute(), piece.width); break;
        case u's': appendNumber(out, time.second(), piece.width); break;
        case u'z': appendNumber(out, time.msec(), piece.width); break;
        default: out += piece.literal; break;
        }
    }
}

QString DisplayTexts::date(const QDate &date) const
{
    if (!m_fastDate || date.year() < 1) return m_locale.toString(date, m_dateFormat);
    QString out;
    out.reserve(12);
    append(out, m_datePieces, date, QTime());
    return out;
}

QString DisplayTexts::time(const QTime &time) const
{
    if (!m_fastTime) return m_locale.toString(time, m_timeFormat);
    QString out;
    out.reserve(12);
    append(out, m_timePieces, QDate(), time);
    return out;
}

QString DisplayTexts::text(const QVariant &value, TableField::Kind kind) const
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        // Plain digits for everyday magnitudes, an exponent only for extreme ones.
        const double number = value.toDouble();
        const double magnitude = std::abs(number);
        const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e15);
        return QLocale::c().toString(number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QTime:
        return time(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A moment at midnight shows as its date alone.
        if (kind != TableField::Time && moment.time() == QTime(0, 0)) return date(moment.date());
        return date(moment.date()) + u' ' + time(moment.time());
    }
    case QMetaType::QByteArray:
        return {}; // binary values have no text to show
    default:
        return value.toString();
    }
}
