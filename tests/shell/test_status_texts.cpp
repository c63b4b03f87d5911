/*
 * Checks the status texts, the banner's random draws and the bar widths as plain values, without
 * opening a window. Every new generator starts from the same point, so the tests can name exact
 * results, and each draw moves its sequence on. The tick test joins those draws with a scripted
 * clock. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "base/date_time_texts.h"
#include "shell/banner_random.h"
#include "shell/status_texts.h"
#include "support/scripted_seams.h"
#include <QtTest>

class StatusTextsTest : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;
private slots:
    void init() { m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { m_seams.setTimeLocale(std::nullopt); }

    void bannerDrawsRepeatFromAFixedStart()
    {
        // Colour and size of the first ticks, alternating draws below 16777215 and 15.
        const QList<QPair<int, int>> expected{{0, 0}, {14445995, 3}, {4578858, 10}, {5346751, 2}, {6245122, 6}};
        BannerRandom random;
        for (const auto &[colour, size] : expected) {
            QCOMPARE(int(random.below(16777215)), colour);
            QCOMPARE(int(random.below(15)), size);
        }
    }

    void bannerDrawsStayBelowTheirBound()
    {
        BannerRandom random;
        for (int i = 0; i < 100000; ++i) {
            QVERIFY(random.below(16777215) < 16777215u);
            QVERIFY(random.below(15) < 15u);
        }
        // No number lies below a bound of 0, so the answer here is 0 itself.
        QCOMPARE(random.below(0), 0u);
    }

    void tickReadsTheMomentForTimeThenDate()
    {
        BannerRandom random;
        // Using up the first pair, 0 and 0, makes the tick below return the second pair of the
        // sequence, 14445995 and 3.
        random.below(16777215); // the first tick's two draws
        random.below(15);
        // Two moments on either side of midnight show which read serves which text: the time must
        // come from the 5th and the date from the 6th. The list must end up empty, so the clock is
        // read exactly twice.
        QList<QDateTime> moments{QDateTime(QDate(2004, 3, 5), QTime(23, 59, 59)), QDateTime(QDate(2004, 3, 6), QTime(0, 0, 0))};
        const StatusTexts::Tick tick = StatusTexts::tick(random, [&] { return moments.takeFirst(); }, 41);
        QCOMPARE(tick.time, "Время: 23:59:59");
        QCOMPARE(tick.date, "Дата: 06.03.2004");
        QCOMPARE(tick.launches, "Количество запусков: 41");
        QCOMPARE(tick.bannerColour, 14445995);
        QCOMPARE(tick.bannerSize, 3);
        QVERIFY(moments.isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("font") << StatusTexts::fontText("Courier New") << "Шрифт: Courier New";
        QTest::newRow("size") << StatusTexts::sizeText(12) << "Размер: 12";
        QTest::newRow("characters") << StatusTexts::characterCountText(6) << "Количество знаков: 6";
        QTest::newRow("launch box") << StatusTexts::launchCountBoxText(0) << "Количество запусков программы равно 0";
        QTest::newRow("launch caption") << StatusTexts::launchCountBoxCaption() << "Запуски программы";
        QTest::newRow("line box") << StatusTexts::lineCountBoxText(2) << "Количество строк равно 2";
        QTest::newRow("line caption") << StatusTexts::lineCountBoxCaption() << "Сообщение о количестве строк";
        QTest::newRow("negative launch count") << StatusTexts::launchCountText(-3) << "Количество запусков: -3";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void panelWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lower");
        QTest::addColumn<QList<int>>("upper");
        // The widths are whole-number shares: 719 / 7 = 102 is the lower unit, taken 1, 1, 3 and 2
        // times, and 719 / 4 = 179 is each upper bar. Rounding comes before multiplying, hence 306
        // and not 308.
        QTest::newRow("designed") << 719 << QList<int>{102, 102, 306, 204} << QList<int>{179, 179, 179, 179};
        QTest::newRow("exact multiples") << 28 << QList<int>{4, 4, 12, 8} << QList<int>{7, 7, 7, 7};
        QTest::newRow("narrow") << 3 << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0};
    }
    void panelWidths()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, lower);
        QFETCH(QList<int>, upper);
        QCOMPARE(StatusTexts::lowerBarWidths(width), lower);
        QCOMPARE(StatusTexts::upperBarWidths(width), upper);
    }
};

QTEST_GUILESS_MAIN(StatusTextsTest)
#include "test_status_texts.moc"
