/*
 * Feeds sequences of tray icon mouse events with their times in milliseconds to a TrayClickReader
 * and compares the gesture it returns for each event. The reader remembers earlier events, so a
 * row is one history: each test row gets a fresh reader, and its events must be read in order.
 */
#include "platform/tray_clicks.h"
#include <QtTest>

// The icon's mouse events read as clicks and double clicks.
class TrayClicksTest : public QObject {
    Q_OBJECT
private slots:
    void eventsReadAsGestures_data()
    {
        QTest::addColumn<QList<int>>("events"); // TrayMouseEvent
        QTest::addColumn<QList<int>>("atMs");
        QTest::addColumn<QList<int>>("gestures"); // TrayGesture
        using E = TrayMouseEvent;
        using G = TrayGesture;
        // Turns enum values into the plain ints the columns hold, so no metatype is needed for the
        // enums.
        auto ints = [](auto... values) { return QList<int>{int(values)...}; };
        QTest::newRow("left click") << ints(E::LeftClick) << QList<int>{0} << ints(G::Click);
        QTest::newRow("right click") << ints(E::RightClick) << QList<int>{0} << ints(G::Click);
        QTest::newRow("other event") << ints(E::Other) << QList<int>{0} << ints(G::None);
        QTest::newRow("double click as reported")
            << ints(E::LeftClick, E::DoubleClick) << QList<int>{0, 200} << ints(G::Click, G::DoubleClick);
        QTest::newRow("second click while the menu holds the pointer")
            << ints(E::LeftClick, E::LeftClick) << QList<int>{0, 200} << ints(G::Click, G::DoubleClick);
        // 401 ms is just beyond the 400 ms the reader is given below, so the second click stands
        // alone.
        QTest::newRow("two clicks far apart")
            << ints(E::LeftClick, E::LeftClick) << QList<int>{0, 401} << ints(G::Click, G::Click);
        QTest::newRow("right then left")
            << ints(E::RightClick, E::LeftClick) << QList<int>{0, 100} << ints(G::Click, G::Click);
        // The first two clicks are used up by the double click; the third, though only 100 ms
        // later, must not pair with the second.
        QTest::newRow("a third click starts anew")
            << ints(E::LeftClick, E::LeftClick, E::LeftClick) << QList<int>{0, 100, 200}
            << ints(G::Click, G::DoubleClick, G::Click);
        QTest::newRow("click after a reported double click")
            << ints(E::LeftClick, E::DoubleClick, E::LeftClick) << QList<int>{0, 100, 200}
            << ints(G::Click, G::DoubleClick, G::Click);
    }
    void eventsReadAsGestures()
    {
        QFETCH(QList<int>, events);
        QFETCH(QList<int>, atMs);
        QFETCH(QList<int>, gestures);
        TrayClickReader reader(400);
        // The three lists run in parallel: event i happens at atMs[i] and must give gestures[i],
        // so a row needs lists of equal length.
        for (qsizetype i = 0; i < events.size(); ++i)
            QCOMPARE(int(reader.read(TrayMouseEvent(events[i]), atMs[i])), gestures[i]);
    }
};

QTEST_MAIN(TrayClicksTest)
#include "test_tray_clicks.moc"
