#include "platform/date_time_texts.h"
#include "platform/message_boxes.h"
#include "platform/failure.h"
#include "support/scripted_seams.h"
#include <QtTest>

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DateTimeTexts::resetLocale(); }

    void datesAndTimesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("ru_RU") << "ru_RU" << "05.03.2004" << "09:07:03";
        QTest::newRow("en_US") << "en_US" << "3/5/04" << "9:07:03\u202FAM";
    }
    void datesAndTimesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        DateTimeTexts::setLocaleForTesting(QLocale(locale));
        const QString dateText = DateTimeTexts::shortDate(QDate(2004, 3, 5));
        const QString timeText = DateTimeTexts::longTime(QTime(9, 7, 3));
        QCOMPARE(dateText, date);
        QCOMPARE(timeText.simplified().remove(u'\u202F'), time.simplified().remove(u'\u202F'));
        QCOMPARE(DateTimeTexts::parseShortDate(dateText), QDate(2004, 3, 5));
        QCOMPARE(DateTimeTexts::parseLongTime(timeText), QTime(9, 7, 3));
        QVERIFY(!DateTimeTexts::parseShortDate(QStringLiteral("not a date")).isValid());
    }

    void defaultErrorDisplayAppendsFullStopAboveCode46()
    {
        QCOMPARE(defaultErrorText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
        QCOMPARE(defaultErrorText(QStringLiteral("Done.")), QStringLiteral("Done."));
        QCOMPARE(defaultErrorText(QStringLiteral("Why?")), QStringLiteral("Why?."));
        QCOMPARE(defaultErrorText(QStringLiteral("50%")), QStringLiteral("50%"));
        QCOMPARE(defaultErrorText(QStringLiteral("path/")), QStringLiteral("path/."));

        ScriptedSeams seams;
        runGuarded([] { throw Failure(QStringLiteral("Cannot open file \"x\". Gone")); });
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].caption, QStringLiteral("Tagloom 3.0"));
        QCOMPARE(seams.boxes.shown[0].kind, BoxKind::Error);
        QCOMPARE(seams.boxes.shown[0].text, QStringLiteral("Cannot open file \"x\". Gone."));
    }
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "test_platform.moc"
