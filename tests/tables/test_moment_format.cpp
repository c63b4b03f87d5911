/*
 * Checks that MomentFormat writes dates and times with the same characters as QLocale::toString.
 * The data functions list formats, each with the answer isDirect() must give, and the test
 * functions try each format in each locale of locales(), so a format taken from one locale is also
 * written with the month and day names of the others. Formats that are not direct are compared as
 * well: the flag may differ, the text may not.
 */
#include "tables/moment_format.h"
#include <QTest>

// Dates and times written directly must read exactly as QLocale writes them.
class TestMomentFormat : public QObject {
    Q_OBJECT

    static QList<QLocale> locales()
    {
        // These four write the digits 0-9. A locale with other digits cannot join the list, since
        // a row expects one isDirect() answer for all locales.
        return {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia),
                QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)};
    }

    static QList<QDate> dates()
    {
        // Years from one to six digits, a year before 1, and year 0, which QDate does not have, so
        // that entry is an invalid date. The step of 3 days below shares no factor with 7, so
        // seven dates in a row cover the week.
        QList<QDate> dates{QDate(1, 1, 1),     QDate(9, 9, 9),      QDate(999, 12, 31), QDate(1000, 1, 1),
                           QDate(1999, 2, 28), QDate(2000, 2, 29), QDate(2004, 3, 5),  QDate(9999, 12, 31),
                           QDate(10000, 1, 1), QDate(123456, 7, 8), QDate(0, 1, 1),     QDate(-44, 3, 15)};
        // Every month and every day of the week.
        for (int day = 0; day < 400; day += 3) dates << QDate(2023, 1, 1).addDays(day);
        return dates;
    }

    static QList<QTime> times()
    {
        // Midnight, noon and 13:05 test the 12-hour clock; 200, 20 and 2 ms have zeros at
        // different ends, which matters to z and zzz.
        QList<QTime> times{QTime(0, 0), QTime(0, 7, 3, 200), QTime(11, 59, 59, 999), QTime(12, 0),
                           QTime(12, 30, 1, 20), QTime(13, 5, 6, 2), QTime(23, 59, 59, 100)};
        return times;
    }

private slots:
    void datesReadAsQLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("direct");
        for (const QLocale &locale : locales()) {
            for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
                const QString format = locale.dateFormat(type);
                QTest::addRow("%s %s", qPrintable(locale.name()), qPrintable(format)) << format << true;
            }
        }
        // Runs longer than any field (ddddd, yyyyy), doubled quotes and a quote left open are
        // where a parser would most easily part from QLocale.
        const char *const formats[] = {"d MMM yyyy", "dd MMMM yy", "MMMM", "MMM", "ddd, d. MMM", "dddd",
                                       "d/M/yyyy", "yyyyy-MM", "yyy", "y.M.d", "ddddd MMMMM", "dd 'de' MMMM",
                                       "''d''", "'it''s' d", "d 'open", "dd.MM.yyyy 'г'."};
        for (const char *format : formats) QTest::newRow(format) << QString::fromLatin1(format) << true;
        QTest::newRow("d MMMM yyyy 'г'.") << QStringLiteral("d MMMM yyyy 'г'.") << true;
        QTest::newRow("week number") << QStringLiteral("d MMM yyyy W") << false;
    }

    void datesReadAsQLocaleWritesThem()
    {
        QFETCH(QString, format);
        QFETCH(bool, direct);
        for (const QLocale &locale : locales()) {
            const MomentFormat written(locale, format, MomentFormat::Dates);
            QCOMPARE(written.isDirect(), direct);
            for (const QDate &date : dates()) {
                // The text already in the string must survive: appendDate adds to it.
                QString text = QStringLiteral("before ");
                written.appendDate(text, date);
                QCOMPARE(text, QStringLiteral("before ") + locale.toString(date, format));
            }
        }
    }

    void timesReadAsQLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("direct");
        for (const QLocale &locale : locales()) {
            QString format = locale.timeFormat(QLocale::LongFormat);
            // The long format can end in a time zone, and a format with t is not direct, as the
            // zone row expects.
            format.remove(QStringLiteral(" t"));
            QTest::addRow("%s %s", qPrintable(locale.name()), qPrintable(format)) << format << true;
        }
        // h counts to 12 only when the format has an AM/PM mark, so 13:05 starts with 1 in some
        // rows and with 13 in others.
        const char *const formats[] = {"h:mm AP", "h:mm ap", "hh:mm Ap", "h:mm:ss a", "H:mm A", "HH:mm:ss.zzz",
                                       "s.z", "zz", "hhh:mmm:sss", "H 'h' mm"};
        for (const char *format : formats) QTest::newRow(format) << QString::fromLatin1(format) << true;
        QTest::newRow("zone") << QStringLiteral("HH:mm t") << false;
    }

    void timesReadAsQLocaleWritesThem()
    {
        QFETCH(QString, format);
        QFETCH(bool, direct);
        for (const QLocale &locale : locales()) {
            const MomentFormat written(locale, format, MomentFormat::Times);
            QCOMPARE(written.isDirect(), direct);
            for (const QTime &time : times()) {
                QString text;
                written.appendTime(text, time);
                QCOMPARE(text, locale.toString(time, format));
            }
        }
    }

    // Digits other than 0-9 are left to QLocale.
    void otherDigitsGoThroughQLocale()
    {
        const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
        const MomentFormat written(arabic, QStringLiteral("d MMM yyyy"), MomentFormat::Dates);
        QVERIFY(!written.isDirect());
        QString text;
        written.appendDate(text, QDate(2004, 3, 5));
        QCOMPARE(text, arabic.toString(QDate(2004, 3, 5), QStringLiteral("d MMM yyyy")));
    }
};

QTEST_GUILESS_MAIN(TestMomentFormat)
#include "test_moment_format.moc"
