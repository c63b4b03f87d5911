/*
 * Checks how BrowserSwitches::forEngine turns the user's own switches, a root flag and a sandbox
 * flag into the switch text for the browser engine. Each data row gives those three inputs and the
 * exact bytes expected, so the order and spacing of the switches are part of what is tested.
 */
#include "platform/browser_switches.h"
#include <QtTest>

class BrowserSwitchesTest : public QObject {
    Q_OBJECT

private slots:
    void switchesForTheEngine_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("sandboxDisabled");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("user, nothing given") << QByteArray() << false << false << QByteArray();
        QTest::newRow("user, own switches kept") << QByteArray("--enable-logging  --v=1") << false << false
                                                 << QByteArray("--enable-logging --v=1");
        QTest::newRow("root") << QByteArray() << true << false << QByteArray("--no-sandbox --no-zygote");
        QTest::newRow("root, sandbox already off") << QByteArray("--no-sandbox") << true << false
                                                   << QByteArray("--no-sandbox --no-zygote");
        // Turning the sandbox off by hand brings --no-zygote with it, even for a user who is not
        // root.
        QTest::newRow("user turned the sandbox off") << QByteArray("--no-sandbox") << false << false
                                                     << QByteArray("--no-sandbox --no-zygote");
        // The flag says the sandbox is already off, so --no-sandbox is not added and only
        // --no-zygote follows.
        QTest::newRow("sandbox off by environment") << QByteArray() << false << true << QByteArray("--no-zygote");
        // A given switch about the zygote holds back --no-zygote, which would contradict it;
        // --no-sandbox is still appended for root.
        QTest::newRow("zygote asked for") << QByteArray("--zygote-cmd-prefix=gdb") << true << false
                                          << QByteArray("--zygote-cmd-prefix=gdb --no-sandbox");
        // Switches are compared whole: this one merely begins with --no-sandbox, so nothing is
        // added.
        QTest::newRow("not a prefix match") << QByteArray("--no-sandbox-for-x") << false << false
                                            << QByteArray("--no-sandbox-for-x");
    }
    void switchesForTheEngine()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, root);
        QFETCH(bool, sandboxDisabled);
        QFETCH(QByteArray, expected);
        QCOMPARE(BrowserSwitches::forEngine(given, root, sandboxDisabled), expected);
    }
};

QTEST_GUILESS_MAIN(BrowserSwitchesTest)
#include "test_browser_switches.moc"
