/*
 * Checks the parts of the program that meet the desktop: locale dates, error and message boxes,
 * window placement, the print and font dialogs, file filters and facts about the system. Code
 * under test reaches the outside through the installed seams. Scripted seams stand there during
 * the run and record the boxes shown, while a few tests drive the real boxes and dialogs. Those
 * boxes block until closed, so a timer set beforehand inspects and ends them.
 */
#include "base/date_time_texts.h"
#include "platform/message_boxes.h"
#include "base/failure.h"
#include "platform/file_dialog.h"
#include "platform/seams.h"
#include "platform/system_facts.h"
#include "platform/system_launcher.h"
#include "support/scripted_seams.h"
#include "platform/font_colour_dialog.h"
#include "platform/print_dialog.h"
#include "platform/real_seams.h"
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPrinter>
#include "platform/screen_fit.h"
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The member seams serve the whole run. A test that counts boxes makes a ScriptedSeams of its own,
// which takes over while it lives and starts with an empty record.
class PlatformTest : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;
private slots:
    // Runs after each data row, so a locale set by one row cannot reach the next test.
    void cleanup() { m_seams.setTimeLocale(std::nullopt); }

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
        m_seams.setTimeLocale(QLocale(locale));
        const QString dateText = DateTimeTexts::shortDate(QDate(2004, 3, 5));
        const QString timeText = DateTimeTexts::longTime(QTime(9, 7, 3));
        QCOMPARE(dateText, date);
        // U+202F, the narrow no-break space, counts as white space, so simplified() turns it into
        // a plain one. Both "9:07:03 AM" and the form with U+202F pass, whichever the locale data
        // gives.
        QCOMPARE(timeText.simplified().remove(u'\u202F'), time.simplified().remove(u'\u202F'));
        // The texts must read back to the same values. In en_US "3/5/04" has the month first and a
        // two-digit year, which has to come back as 2004 and not 1904.
        QCOMPARE(DateTimeTexts::parseShortDate(dateText), QDate(2004, 3, 5));
        QCOMPARE(DateTimeTexts::parseLongTime(timeText), QTime(9, 7, 3));
        QVERIFY(!DateTimeTexts::parseShortDate(QStringLiteral("not a date")).isValid());
    }

    void defaultErrorDisplayAppendsFullStopAboveCode46()
    {
        // The last character decides: a full stop is added when its code is above 46, the code of
        // the full stop itself. The letter l is 108, so one is added.
        QCOMPARE(defaultErrorText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
        QCOMPARE(defaultErrorText(QStringLiteral("Done.")), QStringLiteral("Done."));
        // The question mark is 63, above 46, so it gets a full stop as well.
        QCOMPARE(defaultErrorText(QStringLiteral("Why?")), QStringLiteral("Why?."));
        // The percent sign is 37, below 46, and the text stays as it is; the slash in the next
        // check is 47, just above the limit.
        QCOMPARE(defaultErrorText(QStringLiteral("50%")), QStringLiteral("50%"));
        QCOMPARE(defaultErrorText(QStringLiteral("path/")), QStringLiteral("path/."));

        ScriptedSeams seams;
        // runGuarded catches the failure and shows it in a box, so nothing is thrown on into the
        // test. The full stop inside the message does not count, only the end.
        runGuarded([] { throw Failure(QStringLiteral("Cannot open file \"x\". Gone")); });
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].caption, QStringLiteral("Tagloom 3.0"));
        QCOMPARE(seams.boxes.shown[0].kind, BoxKind::Error);
        QCOMPARE(seams.boxes.shown[0].text, QStringLiteral("Cannot open file \"x\". Gone."));
    }

    // A guarded connection hands the signal's arguments on (or none), shows a
    // failure in the default error display, and keeps running later signals.
    void guardedConnectionsShowFailuresAndGoOn()
    {
        ScriptedSeams seams;
        QAction item;
        // Being checkable, the item changes state with each trigger and sends true, then false. So
        // only the first of the two triggers below throws.
        item.setCheckable(true);
        QObject receiver;
        QList<bool> heard;
        connectGuarded(&item, &QAction::triggered, &receiver, [&heard](bool on) {
            heard.append(on);
            if (on) throw Failure(QStringLiteral("Unable to write to TAGLW.ini"));
        });
        int plain = 0;
        // A second handler on the same signal, taking no argument. It must run even when the
        // handler before it has failed.
        connectGuarded(&item, &QAction::triggered, &receiver, [&plain] { ++plain; });

        item.trigger();
        item.trigger();
        QCOMPARE(heard, (QList<bool>{true, false}));
        QCOMPARE(plain, 2);
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::DefaultError);
        QCOMPARE(seams.boxes.shown[0].text, QStringLiteral("Unable to write to TAGLW.ini."));

        // The connection ends with its receiver.
        {
            // Destroyed at the end of this block, before the third trigger.
            QObject shortLived;
            connectGuarded(&item, &QAction::triggered, &shortLived, [&plain] { plain += 10; });
        }
        item.trigger();
        // The third trigger raises the count from 2 to 3. Had the ended connection still run, it
        // would be 13.
        QCOMPARE(plain, 3);
    }

    // What the user typed and file names show as they are, never as markup.
    void realBoxesShowTheirTextLiterally()
    {
        const QString text = QStringLiteral("Строка <B>zzz</B><img src=x> не найдена!");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // Set before the box opens, since show() does not return until the box is closed. The
        // timer fires inside the box's own event loop, and its references stay valid because the
        // locals outlive that loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The name is the one Qt gives the label that holds the text. The label is asked
            // first, as it shows what is really drawn.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            format = label ? label->textFormat() : box->textFormat();
            shown = label ? label->text() : QString();
            // Ends the box whatever buttons it has, so show() can return.
            box->done(0);
        });
        RealMessageBoxes boxes;
        BoxRequest request;
        request.caption = QStringLiteral("Confirm");
        request.text = text;
        boxes.show(request);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    // A long caption shows whole in the title bar, and Enter presses the button asked for.
    void realBoxesFitTheirTitleAndPressTheDefault_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("pressed");
        // Zero means that no default was asked for, and Yes then takes that part.
        QTest::newRow("Yes by default") << 0 << QStringLiteral("&Yes");
        QTest::newRow("No asked for") << int(BoxNo) << QStringLiteral("&No");
    }
    void realBoxesFitTheirTitleAndPressTheDefault()
    {
        QFETCH(int, defaultButton);
        QFETCH(QString, pressed);
        const QString caption = QStringLiteral("Сообщение о количестве строк");
        int width = 0;
        int titleAdvance = 0;
        QString defaultText;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The title is measured in bold, the wider case, since the title bar's own font is not
            // known to the box.
            QFont bold = box->font();
            bold.setBold(true);
            titleAdvance = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            // The width is read while the box is open, as this is when its final layout stands.
            width = box->width();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->done(0);
        });
        RealMessageBoxes boxes;
        BoxRequest request;
        request.caption = caption;
        request.text = QStringLiteral("Количество строк равно 3");
        request.buttons = BoxYes | BoxNo;
        request.defaultButton = defaultButton;
        boxes.show(request);
        // Still zero if the timer found no box, so the checks below cannot pass on values that
        // were never read.
        QVERIFY(titleAdvance > 0);
        // The 100 pixels beyond the caption leave room for what else stands in the title bar.
        QVERIFY2(width >= titleAdvance + 100, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleAdvance)));
        QCOMPARE(defaultText, pressed);
    }

    void framesAreFittedIntoTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 0, 800, 600);
        QTest::newRow("fits as it is") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // The height of 618 is cut to 600, which forces the top to 0. The right edge would be 208
        // + 727 = 935, so the frame moves left to 800 - 727 = 73.
        QTest::newRow("main window at its stored place") << QRect(208, 98, 727, 618) << QRect(73, 0, 727, 600);
        QTest::newRow("off to the left and top") << QRect(-50, -30, 200, 100) << QRect(0, 0, 200, 100);
        // The width is cut from 1000 to 800, which leaves 0 as the only possible left edge; the
        // top fits and stays at 100.
        QTest::newRow("wider than the screen") << QRect(100, 100, 1000, 100) << QRect(0, 100, 800, 100);
    }
    void framesAreFittedIntoTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        QCOMPARE(ScreenFit::fitInto(frame, QRect(0, 0, 800, 600)), fitted);
    }

    void dialogsMoveOffWhatTheySelected_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("avoid");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("not covering: stays") << QRect(500, 400, 200, 100) << QRect(10, 10, 50, 14) << QRect(500, 400, 200, 100);
        // The selection ends at 10 + 14 = 24, and a gap of 8 puts the dialog at 32. Its left edge
        // is kept.
        QTest::newRow("covering: below") << QRect(0, 0, 200, 100) << QRect(10, 10, 50, 14) << QRect(0, 32, 200, 100);
        // Below, the dialog would start at 514 + 8 = 522 and end at 622, past 600. Above, it
        // starts at 500 - 8 - 100 = 392.
        QTest::newRow("no room below: above") << QRect(0, 450, 200, 100) << QRect(10, 500, 50, 14) << QRect(0, 392, 200, 100);
        // Below would end at 550 + 8 + 100 = 658 and above would start at 50 - 8 - 100 = -58, so
        // neither fits. The dialog goes to the right, at 300 + 8 = 308, and keeps its top.
        QTest::newRow("tall selection: beside it")
            << QRect(0, 100, 200, 100) << QRect(0, 50, 300, 500) << QRect(308, 100, 200, 100);
    }
    void dialogsMoveOffWhatTheySelected()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, avoid);
        QFETCH(QRect, placed);
        const QRect result = ScreenFit::besides(frame, avoid, QRect(0, 0, 800, 600));
        QCOMPARE(result, placed);
        QVERIFY(!result.intersects(avoid));
    }

    void printDialogOffersNoPageRange()
    {
        QPrinter printer;
        WholeDocumentPrintDialog dialog(&printer);
        // The dialog has to be shown first: in a hidden window each child counts as not visible,
        // and the checks below would prove nothing.
        dialog.show();
        // Found by the object name used in Qt's own dialog. The check for null keeps a renamed
        // group from passing as a hidden one.
        auto *range = dialog.findChild<QGroupBox *>(QStringLiteral("gbPrintRange"));
        QVERIFY(range);
        QVERIFY(!range->isVisible());
        for (QWidget *child : range->findChildren<QWidget *>())
            QVERIFY(!child->isVisible());
        dialog.reject();
        QCOMPARE(printer.printRange(), QPrinter::AllPages);
    }

    // The keys that end a dialog end the font dialog whole, never its font part alone.
    void fontDialogEndsWhole_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    }
    void fontDialogEndsWhole()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        FontColourDialog dialog(FontChoice{QFont(QStringLiteral("DejaVu Sans"), 12), QColor(Qt::blue)});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Key focus belongs to the active window, so the test waits for that before asking which
        // widget has it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && dialog.isAncestorOf(focused));
        // The key goes to the window, which passes it on to the focused widget as a real key press
        // would. Sending it to the dialog directly would skip the inner font part that might take
        // it.
        QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        // The choice can still be read after the dialog has ended, and the size it began with is
        // unchanged.
        QCOMPARE(dialog.choice().font.pointSize(), 12);
    }

    void fileFiltersReadAsQtReadsThem_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // The text is made of caption and pattern pairs split by bars. The caption "*.HTML" does
        // not contain "*.html" in that case, so the pattern is added in brackets.
        QTest::newRow("pattern apart") << "*.HTML|*.html|*.TXT|*.txt" << QStringList{"*.HTML (*.html)", "*.TXT (*.txt)"};
        QTest::newRow("caption shows it") << "RTF files (*.rtf)|*.rtf" << QStringList{"RTF files (*.rtf)"};
        // Qt reads the patterns from the brackets, separated by spaces, so the semicolon has to
        // go.
        QTest::newRow("several patterns") << "Таблицы|*.db; *.dbf" << QStringList{"Таблицы (*.db *.dbf)"};
        // The last caption has no pattern to pair with and is dropped, while the pair before it is
        // kept.
        QTest::newRow("odd piece left out") << "A|*.a|B" << QStringList{"A (*.a)"};
    }
    void fileFiltersReadAsQtReadsThem()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QCOMPARE(FileDialog::nameFiltersFrom(filter), shown);
    }

    void realSeamsFillEveryGap()
    {
        // An empty set is installed, and each member left null is filled with a real one. The
        // previous set is returned and must be put back, because the other tests rely on the
        // scripted seams.
        const Seams previous = installSeams(Seams{});
        QVERIFY(dynamic_cast<SystemLauncher *>(seams().launcher));
        QVERIFY(seams().clock && seams().messageBoxes && seams().fileChooser && seams().dialogs
                && seams().tableChoice && seams().tray && seams().webViews && seams().systemFacts);
        installSeams(previous);
        QCOMPARE(seams().launcher, &m_seams.launcher);
    }

    void osReleaseNameAndFullName_data()
    {
        QTest::addColumn<QByteArray>("osRelease");
        QTest::addColumn<QString>("pretty"); // "<none>" when nothing is found
        QTest::newRow("quoted") << QByteArray("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")
                                << "Debian GNU/Linux 12 (bookworm)";
        // The value needs no quotes and the line no newline at its end; the backslash escapes the
        // space and is removed.
        QTest::newRow("bare, escaped") << QByteArray("PRETTY_NAME=Arch\\ Linux") << "Arch Linux";
        QTest::newRow("single quotes") << QByteArray("  PRETTY_NAME='Fedora 40'  \n") << "Fedora 40";
        QTest::newRow("missing") << QByteArray("NAME=x\n") << "<none>";
        // An empty value counts as no name, so a caller's fallback applies here just as when the
        // line is missing.
        QTest::newRow("empty") << QByteArray("PRETTY_NAME=\"\"") << "<none>";
    }
    void osReleaseNameAndFullName()
    {
        QFETCH(QByteArray, osRelease);
        QFETCH(QString, pretty);
        QCOMPARE(SystemFactsText::prettyName(osRelease).value_or(QStringLiteral("<none>")), pretty);
        // The text has the form of the comment field of a passwd entry, with parts split by
        // commas, and the full name is the first part.
        QCOMPARE(SystemFactsText::fullName("Иван Петров,Room 5,,"), QStringLiteral("Иван Петров"));
        QCOMPARE(SystemFactsText::fullName(""), QString());
    }
};

// Creates a QApplication, which the widgets here need; the GUI-less main of the neighbouring tests
// would not do.
QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
