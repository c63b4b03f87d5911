#include "app/program_windows.h"
#include "editor/memo.h"
#include "support/main_window_fixture.h"
#include "text/text_list_file.h"
#include "web/preview_window.h"
#include <QAction>
#include <QApplication>
#include <QToolButton>
#include "app/qt_translations.h"
#include <QTranslator>
#include <QtTest>

// The program's window set as start-up builds it, and how the program ends.
class ProgramWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<ProgramWindows> windows;
    ScriptedSeams *seams = nullptr;
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    CloseSequence &closeSequence() { return windows->closeSequence(); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    void restart()
    {
        windows.reset();
        windows = std::make_unique<ProgramWindows>();
        form = &windows->main();
        MainWindowFixture::showAndActivate(*form);
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        restart();
    }
    void cleanup()
    {
        windows.reset();
        fixture.reset();
    }

    void sevenWindowsInTheirOrder()
    {
        const std::vector<QWidget *> all = windows->inOrder();
        QCOMPARE(all.size(), size_t(7));
        for (size_t i = 0; i < all.size(); ++i) {
            QVERIFY(all[i]);
            QCOMPARE(all[i]->objectName(), QStringLiteral("TForm%1").arg(i + 1));
            QCOMPARE(all[i]->isHidden(), i != 0); // only the main window is shown
        }
    }

    void closingWritesTheSettingsWithTheCountAdvanced()
    {
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        const QByteArray settings = TextListFile::readBytes(path("TAGLW.ini"));
        QVERIFY(settings.contains("CountStart=1\r\n"));

        restart(); // the next run
        QCOMPARE(form->launchCount(), 1);
    }

    void closingWithoutTheMarkAsksNothing()
    {
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    void closingWithTheMarkAsksAndFollowsTheAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosenFile");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << int(BoxYes) << QString() << false;
        QTest::newRow("no, dialog cancelled") << int(BoxNo) << QString() << false;
        QTest::newRow("no, file chosen") << int(BoxNo) << QStringLiteral("kept.html") << true;
    }
    void closingWithTheMarkAsksAndFollowsTheAnswer()
    {
        QFETCH(int, answer);
        QFETCH(QString, chosenFile);
        QFETCH(bool, written);
        MainWindowFixture::typeIntoEditor(*form, "ab");
        seams->boxes.answers.push_back(answer);
        if (!chosenFile.isEmpty()) seams->files.answers.push_back(path(chosenFile));
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.size(), 1);
        const BoxRequest &box = seams->boxes.shown[0];
        QCOMPARE(box.text, QStringLiteral("Файл не сохранён!\n\r Неужели Вы действительно хотите выйти?"));
        QCOMPARE(box.caption, QStringLiteral("Warning"));
        QCOMPARE(box.buttons, BoxYes | BoxNo);
        if (written) QCOMPARE(TextListFile::readBytes(path(chosenFile)), QByteArray("ab"));
    }

    void closeWhoseSaveFailsKeepsTheWindowOpen()
    {
        MainWindowFixture::typeIntoEditor(*form, "x");
        seams->boxes.answers.push_back(BoxNo);
        seams->files.answers.push_back(path("no/such/folder/x.html"));
        form->close();
        QVERIFY(!closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.last().caption, QStringLiteral("Tagloom 3.0"));
        QVERIFY(seams->boxes.shown.last().text.startsWith(QStringLiteral("Cannot create file")));
    }

    // The close path's save asks, as Save does, before writing U+FFFD where
    // the reading replaced bytes; declined, the window stays with the text.
    void closeWhoseSaveWouldLoseBytesAsksFirst()
    {
        TextListFile::writeBytes(path("page.html"), "\xcf\xf0");
        seams->files.answers.push_back(path("page.html"));
        form->button(Command::Open)->click();
        seams->boxes.answers = {BoxYes};
        form->findChild<QAction *>(QStringLiteral("ReopenInUTF8"))->trigger();
        MainWindowFixture::typeIntoEditor(*form, "x");
        seams->boxes.answers = {BoxNo, BoxNo};
        seams->files.answers.push_back(path("page.html"));
        form->close();
        QVERIFY(!closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.size(), 3);
        QCOMPARE(seams->boxes.shown.last().kind, BoxKind::Warning);
        QVERIFY(seams->boxes.shown.last().text.contains(QStringLiteral("исходные байты пропадут")));
        QCOMPARE(TextListFile::readBytes(path("page.html")), QByteArray("\xcf\xf0"));
        QVERIFY(form->Memo1->modifiedMark());
    }

    void exitFollowsTheMarkAndTheAnswer()
    {
        press(Qt::Key_Escape); // no mark: the close path
        QVERIFY(closeSequence().closeAccepted());

        restart();
        MainWindowFixture::typeIntoEditor(*form, "a");
        seams->boxes.answers.push_back(BoxYes);
        form->button(Command::Exit)->click();
        QVERIFY(closeSequence().endedByExit());
        QVERIFY(!closeSequence().closeAccepted());

        restart();
        MainWindowFixture::typeIntoEditor(*form, "a");
        seams->boxes.answers.push_back(BoxNo);
        seams->files.answers.push_back(path("exit.html"));
        form->menuItem("N11")->trigger();
        QVERIFY(!closeSequence().endedByExit());
        QVERIFY(!closeSequence().closeAccepted());
        QVERIFY(!form->Memo1->modifiedMark());
        QCOMPARE(TextListFile::readBytes(path("exit.html")), QByteArray("a"));
    }


    // Qt's own dialogs, standard buttons and line-edit menus follow the user's language.
    void qtsOwnTextsFollowTheUsersLanguage()
    {
        QVERIFY(installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QVERIFY(cancel != QStringLiteral("Cancel"));
        QVERIFY(copy != QStringLiteral("&Copy"));
        QVERIFY(cancel.front().unicode() >= 0x400 && cancel.front().unicode() <= 0x4FF);
    }

    void previewFollowsTheEditorAndKeepsTheChoice()
    {
        auto *preview = qobject_cast<TForm2 *>(windows->inOrder().at(1));
        QVERIFY(preview);
        QVERIFY(!preview->isFollowing());
        form->button(Command::Preview)->click();
        QTRY_VERIFY(preview->webView());
        preview->N2->trigger();
        QTRY_COMPARE(seams->webViews.rendered.size(), 1);
        MainWindowFixture::typeIntoEditor(*form, "<b>x</b>");
        QTRY_COMPARE(seams->webViews.rendered.size(), 2);
        // The page file carries a base for the page's relative links before the text.
        const QString shown = seams->webViews.rendered.last().html;
        QVERIFY2(shown.startsWith(QStringLiteral("<base href=")) && shown.endsWith(form->Memo1->documentText()),
                 qPrintable(shown));
        QCOMPARE(seams->webViews.rendered.last().baseUrl, QUrl::fromLocalFile(QDir::currentPath() + u'/'));
        QVERIFY(TextListFile::read(path("TAGLW.ini")).contains(QStringLiteral("[PREVIEW]")));

        restart();
        preview = qobject_cast<TForm2 *>(windows->inOrder().at(1));
        QVERIFY(preview->isFollowing());
        QVERIFY(preview->N2->isChecked());
    }
};

QTEST_MAIN(ProgramWindowsTest)
#include "test_program_windows.moc"
