// When a page counts as having stopped answering.
#include "web/answer_watch.h"
#include <QSignalSpy>
#include <QtTest>

class AnswerWatchTest : public QObject {
    Q_OBJECT

    QList<std::function<void()>> asked; // the answers the page holds back
    AnswerWatch watch;

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            watch.tick();
    }

private slots:
    void init()
    {
        asked.clear();
        watch.setLoading({});
        watch.setQuestion([this](std::function<void()> answered) { asked.append(std::move(answered)); });
        watch.start();
    }

    // One question at a time; a late answer still counts for the page that was asked.
    void anOpenQuestionIsNotAskedAgain()
    {
        QSignalSpy hung(&watch, &AnswerWatch::hung);
        ticks(AnswerWatch::TicksToAnswer - 1);
        QCOMPARE(asked.size(), 1);
        asked.takeFirst()();
        ticks(AnswerWatch::TicksToAnswer - 1);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(hung.size(), 0);
        QVERIFY(watch.isWatching());
    }

    // A page replaced while it hung: the answer the old page gives at last
    // does not stand for the new one.
    void anAnswerFromBeforeAStartDoesNotCount()
    {
        QSignalSpy hung(&watch, &AnswerWatch::hung);
        watch.tick();
        watch.start();
        watch.tick();
        QCOMPARE(asked.size(), 2);
        asked.takeFirst()();
        ticks(AnswerWatch::TicksToAnswer - 1);
        QCOMPARE(hung.size(), 0);
        watch.tick();
        QCOMPARE(hung.size(), 1);
        QVERIFY(!watch.isWatching());
        ticks(2 * AnswerWatch::TicksToAnswer);
        QCOMPARE(hung.size(), 1);
        QCOMPARE(asked.size(), 1);
    }

    // A large page keeps its renderer busy while it loads: it has longer then,
    // and the short wait again once it has loaded.
    void aLoadingPageHasLonger()
    {
        bool loading = true;
        watch.setLoading([&] { return loading; });
        QSignalSpy hung(&watch, &AnswerWatch::hung);
        ticks(AnswerWatch::TicksToAnswerWhileLoading);
        QCOMPARE(hung.size(), 0);
        QVERIFY(watch.isSilent());
        watch.tick();
        QCOMPARE(hung.size(), 1);

        watch.start();
        ticks(AnswerWatch::TicksToFallSilent);
        QVERIFY(!watch.isSilent());
        watch.tick();
        QVERIFY(watch.isSilent());
        loading = false;
        ticks(AnswerWatch::TicksToAnswer - AnswerWatch::TicksToFallSilent);
        QCOMPARE(hung.size(), 2);
        QVERIFY(!watch.isSilent());
    }

    void stoppedItAsksNothing()
    {
        watch.stop();
        QVERIFY(!watch.timer().isActive());
        ticks(2 * AnswerWatch::TicksToAnswer);
        QVERIFY(asked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(AnswerWatchTest)
#include "test_answer_watch.moc"
