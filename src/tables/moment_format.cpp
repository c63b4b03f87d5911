/*
 * Writes dates and times in a locale's format without having QLocale interpret the format for each
 * value. The constructor compiles the format into a list of pieces, and appendDate() and
 * appendTime() then walk that list. If the format or the locale's digits are beyond this scheme,
 * m_direct stays false and both methods hand the value to QLocale. The compiled path is meant to
 * give the same text as QLocale, so the two must stay in step.
 */
#include "tables/moment_format.h"

namespace {
// Width is a minimum: 7 at width 2 gives "07", while 2024 at width 2 keeps its four digits. The
// value must not be negative, as the remainders would not be digits.
void appendDigits(QString &out, int value, int width)
{
    char16_t digits[12];
    int count = 0;
    // Runs at least once, so 0 yields a digit. Digits come out lowest first and are appended in
    // reverse.
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value && count < 12);
    for (int i = count; i < width; ++i) out += u'0';
    while (count) out += QChar(digits[--count]);
}

qsizetype runLength(const QString &format, qsizetype at)
{
    qsizetype run = 1;
    while (at + run < format.size() && format.at(at + run) == format.at(at)) ++run;
    return run;
}
} // namespace

MomentFormat::MomentFormat(const QLocale &locale, const QString &format, Of of)
    : m_locale(locale), m_format(format)
{
    // appendDigits writes ASCII digits, so locales with other digits go to QLocale. A failed
    // compile can leave some pieces behind, but they are not used while m_direct is false.
    m_direct = m_locale.zeroDigit() == QStringLiteral("0") && compile(format, of);
    if (m_direct && of == Dates) takeNames();
}

void MomentFormat::takeNames()
{
    for (int month = 1; month <= 12; ++month) {
        // The first of the month exists in every month; the year has no effect on the name.
        const QDate first(2001, month, 1);
        m_shortMonths[size_t(month - 1)] = m_locale.toString(first, QStringLiteral("MMM"));
        m_longMonths[size_t(month - 1)] = m_locale.toString(first, QStringLiteral("MMMM"));
    }
    for (int day = 1; day <= 7; ++day) {
        const QDate date(2001, 1, day); // a Monday first
        m_shortDays[size_t(day - 1)] = m_locale.toString(date, QStringLiteral("ddd"));
        m_longDays[size_t(day - 1)] = m_locale.toString(date, QStringLiteral("dddd"));
    }
}

// The fields are read as QLocale reads them: a run of a letter longer than
// its longest field is taken as several fields, text between single quotes is
// literal, and two single quotes stand for one.
bool MomentFormat::compile(const QString &format, Of of)
{
    // Settled before the loop because the marker usually follows the hour: in "h:mm AP" the h must
    // already be known as twelve-hour.
    const bool twelveHour = of == Times && (format.contains(u'a') || format.contains(u'A'));
    auto literal = [this](const QString &text) {
        if (text.isEmpty()) return;
        // Neighbouring literals are joined, so the ". " in "d. MMMM" is one piece although it is
        // read as two runs.
        if (!m_pieces.isEmpty() && m_pieces.last().field == Literal) m_pieces.last().text += text;
        else m_pieces.append({Literal, 0, text, {}});
    };
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format.at(i).unicode();
        if (c == u'\'') {
            if (twelveHour) return false; // QLocale looks for the AM/PM marker outside quotes
            ++i;
            if (i < format.size() && format.at(i) == u'\'') {
                literal(QStringLiteral("'"));
                ++i;
                continue;
            }
            QString text;
            while (i < format.size()) {
                if (format.at(i) != u'\'') {
                    text += format.at(i++);
                } else if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                    text += u'\'';
                    i += 2;
                } else {
                    break;
                }
            }
            if (i < format.size()) ++i; // the closing quote
            literal(text);
            continue;
        }
        const qsizetype run = runLength(format, i);
        int taken = 0;
        if (of == Dates) {
            switch (c) {
            case u'd':
            case u'M':
                taken = int(qMin<qsizetype>(run, 4));
                if (taken <= 2) m_pieces.append({c == u'd' ? Day : Month, taken, {}, {}});
                else m_pieces.append({c == u'd' ? DayName : MonthName, taken, {}, {}});
                break;
            case u'y':
                // "yyy" is taken as "yy" plus a lone "y", and a lone "y" is plain text, not a
                // year.
                taken = run >= 4 ? 4 : (run >= 2 ? 2 : 1);
                if (taken == 1) literal(QStringLiteral("y"));
                else m_pieces.append({Year, taken, {}, {}});
                break;
            default:
                break;
            }
        } else {
            switch (c) {
            case u'h':
            case u'H':
                taken = int(qMin<qsizetype>(run, 2));
                // H stays a 24-hour field even when the format has an AM/PM marker.
                m_pieces.append({c == u'h' && twelveHour ? Hour12 : Hour, taken, {}, {}});
                break;
            case u'm':
            case u's':
                taken = int(qMin<qsizetype>(run, 2));
                m_pieces.append({c == u'm' ? Minute : Second, taken, {}, {}});
                break;
            case u'z':
                // "zz" is therefore two fields of width 1, not one of width 2.
                taken = run >= 3 ? 3 : 1;
                m_pieces.append({Millisecond, taken, {}, {}});
                break;
            case u'a':
            case u'A': {
                taken = i + 1 < format.size() && QChar::toLower(format.at(i + 1).unicode()) == u'p' ? 2 : 1;
                const QString marker = format.mid(i, taken);
                // The marker texts for midnight and noon are fetched here, so appendTime merely
                // picks one by the hour.
                m_pieces.append({AmPm, taken, m_locale.toString(QTime(0, 0), marker),
                                 m_locale.toString(QTime(12, 0), marker)});
                break;
            }
            default:
                break;
            }
        }
        if (taken == 0) {
            // An unknown letter rejects the whole format, since copying it as text could differ
            // from what QLocale writes.
            if (QChar::isLetter(c)) return false; // eras, zones, week numbers ...
            literal(QString(run, QChar(c)));
            taken = int(run);
        }
        // Advances by what was used, not by the run, so the rest of a long run is read as a
        // further field.
        i += taken;
    }
    return true;
}

void MomentFormat::appendDate(QString &out, const QDate &date) const
{
    // Years before 1 go to QLocale because appendDigits cannot write negative numbers.
    if (!m_direct || date.year() < 1) {
        out += m_locale.toString(date, m_format);
        return;
    }
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // the calendar works them out once
    for (const Piece &piece : m_pieces) {
        switch (piece.field) {
        case Literal: out += piece.text; break;
        case Day: appendDigits(out, day, piece.width); break;
        case DayName:
            // dayOfWeek() runs from 1 for Monday to 7, the order in which takeNames filled the
            // arrays.
            out += (piece.width == 3 ? m_shortDays : m_longDays)[size_t(date.dayOfWeek() - 1)];
            break;
        case Month: appendDigits(out, month, piece.width); break;
        case MonthName:
            out += (piece.width == 3 ? m_shortMonths : m_longMonths)[size_t(month - 1)];
            break;
        // 2005 at width 2 is reduced to 5 and padded to "05".
        case Year: appendDigits(out, piece.width == 2 ? year % 100 : year, piece.width); break;
        default: break;
        }
    }
}

void MomentFormat::appendTime(QString &out, const QTime &time) const
{
    if (!m_direct) {
        out += m_locale.toString(time, m_format);
        return;
    }
    for (const Piece &piece : m_pieces) {
        switch (piece.field) {
        case Literal: out += piece.text; break;
        case Hour: appendDigits(out, time.hour(), piece.width); break;
        case Hour12: {
            const int hour = time.hour();
            // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
            appendDigits(out, hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour), piece.width);
            break;
        }
        case Minute: appendDigits(out, time.minute(), piece.width); break;
        case Second: appendDigits(out, time.second(), piece.width); break;
        case Millisecond: {
            // A lone "z" is the fraction of the second: no trailing zeros.
            const qsizetype start = out.size();
            appendDigits(out, time.msec(), 3);
            // 250 ms becomes "25" and 7 ms stays "007". For 0 ms two zeros go and one digit
            // remains.
            if (piece.width == 1)
                for (int k = 0; k < 2 && out.size() > start + 1 && out.endsWith(u'0'); ++k) out.chop(1);
            break;
        }
        case AmPm: out += time.hour() < 12 ? piece.text : piece.other; break;
        default: break;
        }
    }
}
