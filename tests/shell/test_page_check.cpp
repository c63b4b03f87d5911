// "Проверить HTML": tidy's messages listed in a window of ours, each leading
// to its line and column; the document never changed; a checker that fails
// told as such.
#include "editor/html_check_run.h"
#include "editor/memo.h"
#include "shell/html_check_window.h"
#include "shell/main_window.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QLabel>
#include <QListWidget>
#include <QtTest>

// Drives the HTML check from menu item to result list and compares what the user would read and
// where the caret lands. The checker program is named by TAGLOOM_HTML_CHECK: some tests keep the
// one from the environment, others point the variable at a shell script of their own or at a file
// that does not exist. The variable has to be set before check(), which starts the run and waits
// until the status text leaves its "running" wording; only then do status() and listed() hold a
// result. Every test gets a fresh main window, and the variable is put back afterwards.
class PageCheckTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Borrowed from fixture->start() and set anew by init(); not to be used once cleanup() has
    // reset the fixture.
    TForm1 *form = nullptr;

    // Looked up by object name on each call; findChild gives null while no such window exists, so
    // status() and listed() need a check to have been started first.
    HtmlCheckWindow *checkWindow() const { return form->findChild<HtmlCheckWindow *>(QStringLiteral("HtmlCheckWindow")); }
    QString status() const { return checkWindow()->status()->text(); }
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < checkWindow()->list()->count(); ++i) rows << checkWindow()->list()->item(i)->text();
        return rows;
    }
    // Runs the check through its menu item and waits for the checker.
    void check()
    {
        form->menuItem(QStringLiteral("CheckHtmlItem"))->trigger();
        QVERIFY(checkWindow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(status() != QStringLiteral("Проверка…"), 60000);
    }
    // A checker of our own that writes the given lines and ends with the given code.
    void useChecker(const QByteArray &script)
    {
        const QString path = fixture->path(QStringLiteral("checker.sh"));
        // The script reads its standard input to the end before answering, so a page piped to it
        // never meets a closed pipe.
        writeFile(path, "#!/bin/sh\ncat >/dev/null\n" + script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TAGLOOM_HTML_CHECK", QFile::encodeName(path));
    }

private slots:
    void init()
    {
        m_checker = qgetenv("TAGLOOM_HTML_CHECK");
        fixture = std::make_unique<MainWindowFixture>();
        form = &fixture->start();
    }
    void cleanup()
    {
        fixture.reset();
        qputenv("TAGLOOM_HTML_CHECK", m_checker);
    }

    void messagesLeadToTheirPlace()
    {
        // The tab counts as one column, which puts <img> at column 2. Each line break is two
        // characters, so <div> is at offset 47 and <img> at 64; the 11 Cyrillic letters before
        // <img> would make a UTF-8 byte offset 11 too large.
        const QString page = QStringLiteral("<html><head><title>Проба</title></head><body>\r\n"
                                            "<div><p>Привет\r\n"
                                            "\t<img src=\"a.png\">\r\n"
                                            "</body></html>");
        form->Memo1->document().replaceAll(page);
        // Cleared after the text is set, so that the mark tested at the end can come only from the
        // check or the jumps.
        form->Memo1->document().setModifiedMark(false);
        check();
        QCOMPARE(status(), QStringLiteral("Замечаний: 3."));
        QCOMPARE(listed(), (QStringList{
                               QStringLiteral("Строка 1, столбец 1 — Предупреждение: missing <!DOCTYPE> declaration"),
                               QStringLiteral("Строка 2, столбец 1 — Предупреждение: missing </div>"),
                               QStringLiteral("Строка 3, столбец 2 — Предупреждение: <img> lacks \"alt\" attribute"),
                           }));

        QListWidget *list = checkWindow()->list();
        list->setFocus();
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(form->Memo1->selStart(), page.indexOf(QStringLiteral("<img")));
        QCOMPARE(form->Memo1->selLength(), qint64(0));
        // Retried because a focus change may arrive only after events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), form->Memo1);

        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form->Memo1->selStart(), page.indexOf(QStringLiteral("<img"))); // a click chooses nothing
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form->Memo1->selStart(), page.indexOf(QStringLiteral("<div")));

        QCOMPARE(form->Memo1->documentText(), page);
        QVERIFY(!form->Memo1->document().modifiedMark());
    }

    void cleanPageHasNoMessages()
    {
        form->Memo1->document().replaceAll(QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head>"
                                                   "<body><p>x</p></body></html>"));
        check();
        QCOMPARE(status(), QStringLiteral("Замечаний нет."));
        QCOMPARE(checkWindow()->list()->count(), 0);
    }

    void checkerThatFailsIsReported_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("reason");
        // Fields are separated by tabs, and a line starting with "!" names the reason for
        // stopping. The doubled backslashes leave \t and \n for the shell's printf to turn into
        // real characters.
        QTest::newRow("too deep") << QByteArray("printf '!\\tdepth\\n'; exit 4")
                                  << QStringLiteral("Страница вложена слишком глубоко для проверки");
        QTest::newRow("too long") << QByteArray("printf '1\\t1\\tW\\tx\\n!\\ttime\\n'; exit 3")
                                  << QStringLiteral("Проверка шла слишком долго и прервана");
        QTest::newRow("crashed") << QByteArray("printf '1\\t1\\tW\\tx\\n'; kill -SEGV $$")
                                 << QStringLiteral("Программа проверки завершилась с ошибкой");
        // Exits with 0 but lacks the closing "=" line, so its output counts as incomplete.
        QTest::newRow("cut short") << QByteArray("printf '1\\t1\\tW\\tx\\n'")
                                   << QStringLiteral("Программа проверки завершилась с ошибкой");
    }
    void checkerThatFailsIsReported()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        useChecker(script);
        form->Memo1->document().replaceAll(QStringLiteral("<p>x"));
        check();
        QCOMPARE(status(), QStringLiteral("Проверка не выполнена: %1.").arg(reason));
        // Three of the four scripts print a message before failing; those partial results must not
        // be listed.
        QCOMPARE(checkWindow()->list()->count(), 0);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("<p>x"));
    }

    void missingCheckerIsReported()
    {
        qputenv("TAGLOOM_HTML_CHECK", QFile::encodeName(fixture->path(QStringLiteral("no-such-checker"))));
        check();
        QVERIFY2(status().startsWith(QStringLiteral("Проверка не выполнена: Не найдена программа проверки ")),
                 qPrintable(status()));
    }

    void manyMessagesAreCountedAndTheFirstShown()
    {
        // The later position is printed first, so the expected order proves sorting by line. The
        // "=" line gives the total, 12000, while the shown count, 2, comes from the messages
        // received.
        useChecker("printf '2\\t5\\tE\\tsecond\\n1\\t9\\tI\\tfirst\\n=\\t12000\\n'");
        check();
        QCOMPARE(status(), QStringLiteral("Замечаний: 12000, показаны первые 2."));
        QCOMPARE(listed(), (QStringList{QStringLiteral("Строка 1, столбец 9 — Сведения: first"),
                                        QStringLiteral("Строка 2, столбец 5 — Ошибка: second")}));
    }

private:
    QByteArray m_checker;
};

QTEST_MAIN(PageCheckTest)
#include "test_page_check.moc"
