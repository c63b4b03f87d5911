/*
 * Tests the about window TForm4 and the memory text it shows. The seams in ScriptedSeams stand in
 * for the system facts, the clock and the launcher, and are declared before the form so that they
 * outlive it. Instead of waiting for the timer, the tests call Timer1Timer themselves and read the
 * labels and status panels; button and link behaviour is driven by simulated mouse events.
 */
#include "build_texts.h"
#include "info/about_tick.h"
#include "info/about_window.h"
#include "info/link_label.h"
#include "info/mouse_reporting_button.h"
#include "info/panel_status_bar.h"
#include "support/scripted_seams.h"
#include <QLabel>
#include <QTimer>
#include <QtTest>

class TestAboutWindow : public QObject {
    Q_OBJECT
private slots:
    void memoryText_data();
    void memoryText();
    void initialTextsBeforeTheFirstTick();
    void tickShowsMemoryOwnerSystemAndClock();
    void unreadableFactsKeepWhatWasShown();
    void anyMouseButtonGrowsAndShrinksTheButton();
    void leftClickHidesTheWindow();
    void linksOpenTheAuthorsAddressesMaximised();
    void everyTextFitsItsPlace();
};

void TestAboutWindow::memoryText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale c = QLocale::c();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QTest::newRow("512 MiB, C") << quint64(536870912) << c << "524,288 KB";
    // The Russian locale groups digits with a no-break space, U+00A0; an ordinary space would not
    // compare equal.
    QTest::newRow("512 MiB, ru_RU") << quint64(536870912) << russian << "524\u00a0288 KB";
    // 2^33 bytes do not fit into 32 bits, so a narrower type on the way would lose the value;
    // divided by 1024 it gives 8,388,608.
    QTest::newRow("8 GiB does not wrap") << (quint64(8) << 30) << c << "8,388,608 KB";
    QTest::newRow("1 TiB") << (quint64(1) << 40) << russian << "1\u00a0073\u00a0741\u00a0824 KB";
    QTest::newRow("under 1000 KB, no separator") << quint64(999 * 1024) << c << "999 KB";
    // 1536 / 1024 is exactly 1.5 and rounds up to 2, while the 1535 bytes of the next row stay
    // just below and give 1.
    QTest::newRow("half a kilobyte rounds up") << quint64(1024 + 512) << c << "2 KB";
    QTest::newRow("less than half rounds down") << quint64(1024 + 511) << c << "1 KB";
    QTest::newRow("nothing") << quint64(0) << c << "0 KB";
}

void TestAboutWindow::memoryText()
{
    QFETCH(quint64, bytes);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(AboutTickTexts::memoryText(bytes, locale), expected);
}

void TestAboutWindow::initialTextsBeforeTheFirstTick()
{
    ScriptedSeams scripted;
    TForm4 form;
    QCOMPARE(form.Label1->text(), QStringLiteral("Tagloom 3.0"));
    QCOMPARE(form.Label9->text(), QStringLiteral("30.01.2003"));
    QCOMPARE(form.Label10->text(), QString::fromUtf8(BuildTexts::AuthorName));
    QCOMPARE(form.Label11->text(), QString::fromUtf8(BuildTexts::PublisherName));
    QCOMPARE(form.Label14->text(), QString::fromUtf8(BuildTexts::AboutEmail));
    QCOMPARE(form.Label15->text(), QString::fromUtf8(BuildTexts::AuthorWeb));
    QVERIFY(form.Label14->font().underline());
    QCOMPARE(form.Label15->cursor().shape(), Qt::PointingHandCursor);
    // These two labels keep their placeholder names until the first tick fills them.
    QCOMPARE(form.Label8->text(), QStringLiteral("Label8"));
    QCOMPARE(form.Label7->text(), QStringLiteral("Label7"));
    QCOMPARE(form.StatusBar1->panelCount(), 2);
    QCOMPARE(form.StatusBar1->panelText(0), QString());
    QCOMPARE(form.StatusBar1->panelText(1), QString());
    QCOMPARE(form.StatusBar1->panelWidth(0), form.width() / 2);
    QCOMPARE(form.StatusBar1->panelWidth(1), form.width() / 2);
    // The timer already runs when the form has been built, but no event loop turns in this test,
    // so the texts above are still those from before a tick.
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 1000);
    QVERIFY(!form.isVisible());
}

void TestAboutWindow::tickShowsMemoryOwnerSystemAndClock()
{
    ScriptedSeams scripted;
    scripted.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    scripted.systemFacts.memory = quint64(8) << 30;
    TForm4 form;
    form.Timer1Timer();
    QCOMPARE(form.Label8->text(), QStringLiteral("8\u00a0388\u00a0608 KB"));
    QCOMPARE(form.Label7->text(), QStringLiteral("Иван Петров"));
    QCOMPARE(form.StatusBar1->panelText(1), QStringLiteral("У Вас ОС Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(form.StatusBar1->panelText(0), QStringLiteral("Сейчас: 05.03.2004 09:07:03"));

    // The scripted clock moves only when a test moves it; one second more must show up at the next
    // tick, so the time is read anew.
    scripted.clock.moment = scripted.clock.moment.addSecs(1);
    form.Timer1Timer();
    QCOMPARE(form.StatusBar1->panelText(0), QStringLiteral("Сейчас: 05.03.2004 09:07:04"));
}

void TestAboutWindow::unreadableFactsKeepWhatWasShown()
{
    ScriptedSeams scripted;
    scripted.setTimeLocale(QLocale::c());
    // A reset fact stands for one that could not be read, which is different from a fact that is
    // known but empty.
    scripted.systemFacts.memory.reset();
    scripted.systemFacts.owner.reset();
    scripted.systemFacts.product.reset();
    TForm4 form;
    form.Timer1Timer();
    QCOMPARE(form.Label8->text(), QStringLiteral("Label8"));
    QCOMPARE(form.Label7->text(), QStringLiteral("Label7"));
    QCOMPARE(form.StatusBar1->panelText(1), QString());
    // The clock does not depend on the other facts and is shown even when all three are missing.
    QVERIFY(form.StatusBar1->panelText(0).startsWith(QStringLiteral("Сейчас: ")));

    scripted.systemFacts.memory = quint64(536870912);
    scripted.systemFacts.owner = QStringLiteral("user");
    // An empty product is still a known value: the panel gets its fixed words with nothing after
    // them, where a reset one would have left it untouched.
    scripted.systemFacts.product = QString();
    form.Timer1Timer();
    QCOMPARE(form.Label8->text(), QStringLiteral("524,288 KB"));
    QCOMPARE(form.Label7->text(), QStringLiteral("user"));
    QCOMPARE(form.StatusBar1->panelText(1), QStringLiteral("У Вас ОС "));

    // Facts that fail after an earlier success must not wipe what that tick has shown.
    scripted.systemFacts.owner.reset();
    scripted.systemFacts.product.reset();
    form.Timer1Timer();
    QCOMPARE(form.Label7->text(), QStringLiteral("user"));
    QCOMPARE(form.StatusBar1->panelText(1), QStringLiteral("У Вас ОС "));
}

void TestAboutWindow::anyMouseButtonGrowsAndShrinksTheButton()
{
    ScriptedSeams scripted;
    TForm4 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect before = form.BitBtn1->geometry();
    QTest::mousePress(form.BitBtn1, Qt::RightButton, {}, QPoint(20, 10));
    // Only the bottom edge moves, by 15 pixels, so the button grows downwards and its top stays in
    // place.
    QCOMPARE(form.BitBtn1->geometry(), before.adjusted(0, 0, 0, 15));
    QTest::mouseRelease(form.BitBtn1, Qt::RightButton, {}, QPoint(20, 10));
    QCOMPARE(form.BitBtn1->geometry(), before);
    // A right click changes the size for a moment but does not close the window; the middle button
    // below behaves alike.
    QVERIFY(form.isVisible());

    QTest::mousePress(form.BitBtn1, Qt::MiddleButton, {}, QPoint(20, 10));
    QCOMPARE(form.BitBtn1->height(), 28 + 15);
    QTest::mouseRelease(form.BitBtn1, Qt::MiddleButton, {}, QPoint(20, 10));
    QCOMPARE(form.BitBtn1->height(), 28);
    QVERIFY(form.isVisible());
}

void TestAboutWindow::leftClickHidesTheWindow()
{
    ScriptedSeams scripted;
    TForm4 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Released in the grown part below the button's usual height: still a click.
    QTest::mousePress(form.BitBtn1, Qt::LeftButton, {}, QPoint(20, 10));
    // The point at 35 lies below the usual height of 28 but inside the pressed height of 28 + 15 =
    // 43.
    QTest::mouseRelease(form.BitBtn1, Qt::LeftButton, {}, QPoint(20, 35));
    QVERIFY(!form.isVisible());
    // The button must shrink back even though the same release hides the window, or it would be
    // too tall at the next show.
    QCOMPARE(form.BitBtn1->height(), 28);
    form.show();
    QVERIFY(form.isVisible());
}

void TestAboutWindow::linksOpenTheAuthorsAddressesMaximised()
{
    ScriptedSeams scripted;
    TForm4 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Label14, Qt::LeftButton);
    QTest::mouseClick(form.Label15, Qt::RightButton);
    QTest::mouseClick(form.Label15, Qt::LeftButton);
    // Three clicks lead to two launches, because the right click on the link is ignored.
    QCOMPARE(scripted.launcher.launches.size(), 2);
    QCOMPARE(scripted.launcher.launches[0].owner, &form);
    // The mail target is built from AuthorEmail, while the label's text comes from AboutEmail, so
    // a change to one does not show in the other.
    QCOMPARE(scripted.launcher.launches[0].target, QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail));
    QCOMPARE(scripted.launcher.launches[0].show, ShowMode::Maximised);
    QCOMPARE(scripted.launcher.launches[1].target, QString::fromUtf8(BuildTexts::AuthorWeb));
    QCOMPARE(scripted.launcher.launches[1].show, ShowMode::Maximised);
}

void TestAboutWindow::everyTextFitsItsPlace()
{
    ScriptedSeams scripted;
    scripted.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    TForm4 form;
    // A tick comes first so that the measured labels and panels hold real values instead of
    // placeholders.
    form.Timer1Timer();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Pairs the object name of a caption with the label that holds its value; the captions are
    // looked up by name.
    const QList<std::pair<const char *, QWidget *>> rows{
        {"Label2", form.Label10}, {"Label3", form.Label11}, {"Label4", form.Label9},
        {"Label12", form.Label14}, {"Label13", form.Label15}, {"Label6", form.Label7}};
    for (const auto &[captionName, value] : rows) {
        auto *caption = form.findChild<QLabel *>(QString::fromLatin1(captionName));
        QVERIFY2(caption, captionName);
        // Spaces around the caption are left out of the measure, since they are not visible.
        QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text().trimmed()) <= caption->width(), captionName);
        // A visible gap between the caption's text and its value.
        QVERIFY2(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text().trimmed()) + 4 <= value->x(),
                 captionName);
        auto *valueLabel = qobject_cast<QLabel *>(value);
        // The end of the value is worked out from its text, because the label's own width would
        // not show that the text is cut off.
        QVERIFY2(valueLabel->x() + valueLabel->fontMetrics().horizontalAdvance(valueLabel->text()) <= form.width(),
                 captionName);
    }
    for (int panel = 0; panel < 2; ++panel) {
        const QString text = form.StatusBar1->panelText(panel);
        QVERIFY(!text.isEmpty());
        QVERIFY2(form.StatusBar1->fontMetrics().horizontalAdvance(text) < form.StatusBar1->panelWidth(panel),
                 qPrintable(text));
    }
    // QRect::right() is the last column inside the rectangle, left + width - 1, so this leaves 18
    // free pixels at the right of the button.
    QCOMPARE(form.BitBtn1->geometry().right(), form.width() - 19);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc code has to be included after it.
QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
