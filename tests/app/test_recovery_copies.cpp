/*
 * Drives the main window through losing and regaining text: kept texts, made when a modified
 * document is discarded, and the running copy, refreshed by a timer while the text changes. Tests
 * compare the stored UTF-8 bytes with what the editor held. Calling start() again within a test
 * plays the next run of the program over the same fixture. refreshNow() followed by finishWrites()
 * puts the running copy on disk without waiting for the timer.
 */
#include "app/close_sequence.h"
#include "editor/memo.h"
#include "shell/main_window.h"
#include "shell/recovery_copies.h"
#include "shell/status_bar.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Valid UTF-8 with Cyrillic, characters windows-1251 lacks, and CR LF.
const QByteArray kPage = QByteArray("<p>Привет, 世界 😀</p>\r\n<p>вторая строка</p>\r\n");
} // namespace

// Texts kept in the recovery folder before they are discarded, the running copy
// while the text changes, the list that restores them and the offer at
// the start after a crash.
class RecoveryCopiesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Filled by the hook that init() hands to the fixture, and released only after the window it
    // is installed in.
    std::unique_ptr<CloseSequence> closeSequence;
    // Borrowed from the fixture. It stays usable after fixture->end(), which takes away the window
    // only.
    ScriptedSeams *seams = nullptr;
    // The window of the latest start().
    TForm1 *form = nullptr;

    // Asks the current window each time, since a second start() brings another RecoveryCopies with
    // it.
    RecoveryCopies &recovery() { return form->recovery(); }
    QString path(const QString &name) const { return fixture->path(name); }
    void start() { form = &fixture->start(); }
    // Sends one key event per character, so each is an edit of its own. The letter travels as the
    // event's text because Qt has no key codes for Cyrillic. A character outside the basic plane
    // would be split into two surrogates, so the tests type none.
    void type(const QString &text)
    {
        form->Memo1->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::KeyAction::Click, form->Memo1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The page opened, then changed by typing: its text as the editor holds it.
    QByteArray openAndChangeThePage()
    {
        writeFile(path("page.html"), kPage);
        seams->files.answers.push_back(path("page.html"));
        form->button(Command::Open)->click();
        type(QStringLiteral("Ж"));
        // Copies the bytes, because the view refers to the editor's own text and the caller goes
        // on to change that.
        return form->Memo1->utf8View().toByteArray();
    }
    // Loads each entry's file again, so the comparison is with what was stored, not with what the
    // window remembers. The order is that of keptEntries(), newest first.
    QList<QByteArray> keptTexts()
    {
        QList<QByteArray> texts;
        for (const RecoveryStore::Entry &entry : recovery().store().keptEntries())
            texts.append(recovery().store().load(entry.path).utf8);
        return texts;
    }
    // Gives a marker text when the copy is missing or unreadable. A test can thus poll before the
    // file exists and tell a missing copy from an empty one.
    QByteArray runningCopy()
    {
        QString failure;
        const auto contents = RecoveryCopyFile::read(recovery().runningCopyPath(), &failure);
        return contents ? contents->utf8 : QByteArray("<none>");
    }
    // Replaces the list dialog by a choice of the first entry, which is the newest. The list must
    // not be empty, as constFirst() needs an element.
    void chooseNewest()
    {
        recovery().setChooser([](QWidget *, const QList<RecoveryStore::Entry> &entries) {
            return std::optional<QString>(entries.constFirst().path);
        });
    }
    QAction *restoreItem() { return form->findChild<QAction *>(QStringLiteral("RestoreUnsavedItem")); }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>([this](TForm1 &window) { closeSequence = CloseSequence::installIn(window); });
        seams = &fixture->seams();
        start();
    }
    // The window goes first, while the close sequence installed in it still exists.
    void cleanup()
    {
        fixture.reset();
        closeSequence.reset();
    }

    void theTextIsKeptBeforeItIsDiscarded_data()
    {
        QTest::addColumn<QString>("discard");
        QTest::newRow("New") << "new";
        QTest::newRow("Open") << "open";
        QTest::newRow("Exit answered Yes") << "exit";
        QTest::newRow("close answered Yes") << "close";
        QTest::newRow("close answered No, save cancelled") << "close, no save";
    }
    // Whichever way the text is dropped, exactly one copy of it must be in the store afterwards.
    void theTextIsKeptBeforeItIsDiscarded()
    {
        QFETCH(QString, discard);
        const QByteArray text = openAndChangeThePage();
        // Typing alone adds nothing to the kept texts; the discard below has to do it.
        QVERIFY(keptTexts().isEmpty());
        if (discard == "new") {
            form->button(Command::New)->click();
        } else if (discard == "open") {
            writeFile(path("other.html"), "other");
            seams->files.answers.push_back(path("other.html"));
            form->button(Command::Open)->click();
        } else if (discard == "exit") {
            seams->boxes.answers.push_back(BoxYes);
            form->button(Command::Exit)->click();
            QVERIFY(closeSequence->endedByExit());
        } else {
            // For the No row no file is queued, so the save is cancelled and the close goes on
            // without it. That discards the text just as Yes does.
            seams->boxes.answers.push_back(discard == "close" ? BoxYes : BoxNo);
            form->close();
            QVERIFY(closeSequence->closeAccepted());
        }
        QCOMPARE(keptTexts(), QList<QByteArray>{text});
        const RecoveryStore::Entry entry = recovery().store().keptEntries().constFirst();
        QCOMPARE(entry.header.savePath, QFileInfo(path("page.html")).absoluteFilePath());
        QCOMPARE(entry.header.encoding, QStringLiteral("UTF-8"));
        // The time comes from the scripted clock, so it can be compared exactly.
        QCOMPARE(entry.header.saved, seams->clock.moment);
        QVERIFY(seams->boxes.shown.size() <= 1); // the rules' own prompt, nothing more
    }

    // After the save the file holds the text, so neither New nor the close has anything to keep.
    void nothingIsKeptOfASavedDocument()
    {
        openAndChangeThePage();
        form->button(Command::Save)->click();
        form->button(Command::New)->click();
        form->close();
        QVERIFY(keptTexts().isEmpty());
    }

    void aKeptTextOpensAsANewModifiedDocument()
    {
        const QByteArray text = openAndChangeThePage();
        form->button(Command::New)->click();
        chooseNewest();
        restoreItem()->trigger();
        QCOMPARE(form->Memo1->utf8View().toByteArray(), text);
        QVERIFY(form->Memo1->document().modifiedMark());
        // The restored text does not take over the old path, although the kept entry records it.
        // Save therefore asks for a file and does not silently overwrite page.html.
        QCOMPARE(form->rememberedSavePath(), QString());
        QCOMPARE(form->Memo1->document().encoding(), TextEncoding::Utf8);
        seams->files.answers.push_back(path("restored.html"));
        form->button(Command::Save)->click();
        // The bytes must survive keeping, restoring and saving unchanged, including the CR LF and
        // the characters windows-1251 lacks.
        QCOMPARE(fileBytes(path("restored.html")), text);
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    // The kept text comes back with the line ends chosen for its saves.
    void aKeptTextKeepsItsLineEnds()
    {
        form->Memo1->replaceSelection(QStringLiteral("a\r\nb"));
        // Chosen for the saves only: the text was entered with CR LF, and the file at the end must
        // hold a bare LF.
        form->Memo1->document().setLineEnds(LineEnds::Lf);
        form->button(Command::New)->click();
        // New has gone back to CR LF, so the LF seen after the restore can only come from the kept
        // copy.
        QCOMPARE(form->Memo1->document().lineEnds(), LineEnds::CrLf);
        chooseNewest();
        restoreItem()->trigger();
        QCOMPARE(form->Memo1->document().lineEnds(), LineEnds::Lf);
        seams->files.answers.push_back(path("restored.html"));
        form->button(Command::Save)->click();
        QCOMPARE(fileBytes(path("restored.html")), QByteArray("a\nb"));
    }

    // The caret comes back where it was, also after a character of several bytes.
    void aKeptTextKeepsItsCaret()
    {
        form->Memo1->replaceSelection(QStringLiteral("первая\r\nвторая строка\r\nтретья"));
        // Counted in UTF-16 units, 14 lies after "вторая" (6 + 2 + 6); counted in UTF-8 bytes, it
        // is the start of the second line (12 + 2). Storing one count and reading it as the other
        // would move the caret.
        form->Memo1->setSelStart(14);
        form->button(Command::New)->click();
        // New puts the caret at 0, so the 14 below has to come from the kept copy.
        QCOMPARE(form->Memo1->selStart(), 0);
        chooseNewest();
        restoreItem()->trigger();
        QCOMPARE(form->Memo1->selStart(), 14);
        QCOMPARE(form->Memo1->selLength(), 0);
    }

    // As New: a modified document is kept first; a restored text left as it is
    // is not kept twice.
    void restoringOverAModifiedDocumentKeepsItFirst()
    {
        type(QStringLiteral("первый"));
        form->button(Command::New)->click();
        type(QStringLiteral("второй"));
        chooseNewest();
        restoreItem()->trigger();
        // The choice is made before the modified text is kept: "первый" is still the newest entry
        // then, and "второй" takes the first place only afterwards.
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("первый"));
        QCOMPARE(keptTexts(), (QList<QByteArray>{"второй", "первый"}));
        // The restored "первый" has not been touched since, so it is replaced without a third
        // entry.
        restoreItem()->trigger();
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("второй"));
        QCOMPARE(keptTexts().size(), 2);
    }

    void theListSaysWhenThereIsNothingToRestore()
    {
        QMenu *fileMenu = form->findChild<QMenu *>(QStringLiteral("N1"));
        const QList<QAction *> items = fileMenu->actions();
        const qsizetype at = items.indexOf(restoreItem());
        // In the section after the separator, after "Последние файлы".
        QVERIFY(at > 1);
        // Positions are taken relative to the item itself, so entries added elsewhere in the menu
        // do not break the check.
        QVERIFY(items[at - 2]->isSeparator());
        QCOMPARE(items[at - 1]->text(), QStringLiteral("Последние файлы"));
        QCOMPARE(restoreItem()->text(), QStringLiteral("Восстановить несохранённое…"));
        // No chooser is set here: with an empty store a message must come in place of the list.
        restoreItem()->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(seams->boxes.shown[0].kind, BoxKind::Information);
        QCOMPARE(seams->boxes.shown[0].text, QStringLiteral("Несохранённых текстов нет."));
    }

    // Typing without a pause never puts the copy off: it comes at most the
    // delay after the first change it lacks, and again while the typing goes on.
    void theRunningCopyComesWhileTheTypingGoesOn()
    {
        qint64 now = 5000;
        // The test moves this clock by hand, so thirty seconds of typing pass in a moment. The
        // timer's interval then shows how the remaining time was worked out.
        recovery().setSteadyClock([&now] { return now; });
        QTimer &timer = recovery().refreshTimer();
        QCOMPARE(timer.interval(), 30000);
        QVERIFY(!timer.isActive());
        type(QStringLiteral("ab"));
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 30000);
        for (int second = 1; second < 30; ++second) {
            now += 1000;
            type(QStringLiteral("в"));
            // Each change sets the timer to what is left of the first change's 30 seconds: 29000
            // after one second, 1000 after twenty-nine. Starting it anew at 30000 would put the
            // copy off for as long as the typing lasts.
            QCOMPARE(timer.interval(), 30000 - second * 1000);
        }
        now += 1000;
        type(QStringLiteral("г"));
        QCOMPARE(timer.interval(), 0);
        // The loop ran 29 times, hence 29 letters between the opening "ab" and the last one.
        const QByteArray first = "ab" + QString(29, u'в').toUtf8() + "г";
        QTRY_COMPARE(runningCopy(), first);
        QVERIFY(!timer.isActive());

        // The next change waits the whole delay again, counted from itself.
        now += 100000;
        type(QStringLiteral("д"));
        // The 100 seconds that passed with nothing to copy do not count, or this change would be
        // due at once.
        QCOMPARE(timer.interval(), 30000);
        now += 30000;
        type(QStringLiteral("е"));
        QTRY_COMPARE(runningCopy(), first + "де");
        QVERIFY(keptTexts().isEmpty()); // the running copy is not a kept text

        seams->files.answers.push_back(path("saved.html"));
        form->button(Command::Save)->click();
        // The file work may still be under way after Save, so the test waits for it before looking
        // for the file.
        recovery().finishWrites();
        QVERIFY(!QFile::exists(recovery().runningCopyPath()));
        QVERIFY(!timer.isActive());
    }

    // A change too large for the editor to report as an edit, and its undo,
    // reach the running copy as typing does.
    void aWholeTextChangeReachesTheRunningCopy()
    {
        // The delay is read when the window starts, hence the second start(). The variable is
        // removed right after it, so that later tests start with the ordinary delay.
        qputenv("TAGLOOM_RECOVERY_DELAY_MS", "0");
        start();
        qunsetenv("TAGLOOM_RECOVERY_DELAY_MS");
        type(QStringLiteral("ab"));
        QTRY_COMPARE(runningCopy(), QByteArray("ab"));
        const QByteArray large = QByteArray("<p>строка</p>\r\n").repeated(100000);
        // Should the threshold ever grow past these 2,100,000 bytes, the test fails here and does
        // not quietly cover an ordinary edit.
        QVERIFY(large.size() > Document::RebuildThreshold);
        form->Memo1->document().replaceAsOneChange(large);
        QTRY_COMPARE(runningCopy(), large);
        // Undo goes back across the large change in one step, and the copy has to shrink with the
        // text.
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->utf8View(), QByteArrayView("ab"));
        QTRY_COMPARE(runningCopy(), QByteArray("ab"));
    }

    void theDelayCanBeSetForATest()
    {
        qputenv("TAGLOOM_RECOVERY_DELAY_MS", "1500");
        start();
        qunsetenv("TAGLOOM_RECOVERY_DELAY_MS");
        // Nothing has been typed yet: the interval is set at the start and replaces the usual
        // 30000.
        QCOMPARE(recovery().refreshTimer().interval(), 1500);
    }

    // A program that ends without its close path (here: its window destroyed)
    // leaves its running copy, unlocked, for the next start.
    void theNextStartOffersTheCopyLeftBehind_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("restored") << int(BoxYes);
        QTest::newRow("declined") << int(BoxNo);
    }
    void theNextStartOffersTheCopyLeftBehind()
    {
        QFETCH(int, answer);
        const QByteArray text = openAndChangeThePage();
        // Makes sure that the copy is on disk before the window goes, since the timer would not
        // have fired yet.
        recovery().refreshNow();
        recovery().finishWrites();
        // Destroys the window without close(), so the close path has no chance to keep the text or
        // remove the running copy.
        fixture->end();

        // Queued before the start, because the offer comes by itself soon after the window is up.
        seams->boxes.answers.push_back(answer);
        start();
        QTRY_COMPARE(seams->boxes.shown.size(), 1);
        const BoxRequest offer = seams->boxes.shown[0];
        QCOMPARE(offer.kind, BoxKind::Confirmation);
        QCOMPARE(offer.buttons, BoxYes | BoxNo);
        QVERIFY(offer.text.contains(QStringLiteral("<p>Привет, 世界 😀</p>")));
        QVERIFY(offer.text.endsWith(QStringLiteral("Восстановить его сейчас?")));
        QCOMPARE(keptTexts(), QList<QByteArray>{text}); // listed either way
        // Declining leaves an empty page, but the text stays in the list and can be restored
        // later.
        QCOMPARE(form->Memo1->utf8View().toByteArray(), answer == BoxYes ? text : QByteArray());
        QCOMPARE(form->Memo1->document().modifiedMark(), answer == BoxYes);
    }

    void twoProgramsKeepTheirOwnRunningCopies()
    {
        type(QStringLiteral("первая"));
        recovery().refreshNow();
        recovery().finishWrites();

        // A second window over the same recovery folder plays another program running at the same
        // time.
        TForm1 second;
        second.FormCreate();
        // An offer comes only once events are processed, so time is given for one to appear. None
        // may come, as the first window is still using its copy.
        QTest::qWait(20);
        QVERIFY(seams->boxes.shown.isEmpty());
        QVERIFY(second.recovery().store().keptEntries().isEmpty());
        second.Memo1->replaceSelection(QStringLiteral("вторая"));
        second.recovery().refreshNow();
        second.recovery().finishWrites();
        QVERIFY(second.recovery().runningCopyPath() != recovery().runningCopyPath());
        QCOMPARE(runningCopy(), QByteArray("первая"));
        // Emptying the second document removes its own copy and must leave the first one's file
        // alone.
        second.Memo1->document().clear();
        second.recovery().finishWrites();
        QVERIFY(!QFile::exists(second.recovery().runningCopyPath()));
        QCOMPARE(runningCopy(), QByteArray("первая"));
    }

    void aCopyThatCannotBeWrittenIsToldOnce()
    {
        // An ordinary file stands where the parent folder would be, so the recovery folder cannot
        // be created.
        writeFile(path("blocked"), "a file where the folder should be");
        // Set before start(), so that the new window works with the blocked folder.
        seams->setRecoveryFolder(path("blocked/recovery"));
        start();
        StatusBar &bar = *form->StatusBar2;
        type(QStringLiteral("x"));
        recovery().refreshNow();
        recovery().finishWrites();
        QCOMPARE(bar.panelText(3), QStringLiteral("Копия для восстановления не записана!"));
        QVERIFY(bar.toolTip().contains(QDir::toNativeSeparators(path("blocked/recovery"))));
        QVERIFY(seams->boxes.shown.isEmpty()); // typing goes on undisturbed
        // Overwrites the message, so that a second report of the same failure would show in the
        // panel.
        bar.setPanelText(3, QStringLiteral("Открыт файл x.html"));
        type(QStringLiteral("y"));
        recovery().refreshNow();
        recovery().finishWrites();
        QCOMPARE(bar.panelText(3), QStringLiteral("Открыт файл x.html"));

        form->button(Command::New)->click();
        // While typing, a failed copy earns a note in the status bar only. New is about to drop
        // the text for good, so here a box warns.
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(seams->boxes.shown[0].kind, BoxKind::Warning);
        QVERIFY(seams->boxes.shown[0].text.startsWith(QStringLiteral("Копия текста для восстановления не записана")));
        QCOMPARE(form->Memo1->documentText(), QString()); // New still does what it always did

        // With the obstacle gone the next copy succeeds, and the tool tip that told of the failure
        // must be cleared too.
        QVERIFY(QFile::remove(path("blocked")));
        type(QStringLiteral("z"));
        recovery().refreshNow();
        recovery().finishWrites();
        QCOMPARE(runningCopy(), QByteArray("z"));
        QCOMPARE(bar.toolTip(), QString());
        QCOMPARE(bar.panelText(3), QString()); // as New left it: no file named
    }
};

// Supplies the QApplication needed by the editor, the timers and the event processing that the
// tests wait on.
QTEST_MAIN(RecoveryCopiesTest)
#include "test_recovery_copies.moc"
