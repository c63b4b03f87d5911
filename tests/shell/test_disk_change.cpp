/*
 * Checks how another program's change to the open file is noticed and answered. The first tests
 * drive a DiskChangeGuard by hand over a fake document: a test alters the file, calls check(),
 * then reads the boxes recorded by the scripted seams and what the document was told to do. The
 * later ones start the real window and let the file system's notifications reach it. Answers to
 * boxes and file dialogs are scripted before the step that opens them, and an answer left out lets
 * a reload go ahead.
 */
#include "editor/memo.h"
#include "shell/disk_change_guard.h"
#include "shell/disk_change_watch.h"
#include "shell/main_window.h"
#include "shell/recovery_copies.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// The document as the guard sees it, with its text held as the file's bytes.
class FakeDocument : public DiskChangeGuard::Document {
public:
    bool isModified = false;
    QByteArray text;
    QStringList reloads;
    int marks = 0;
    QList<QByteArray> keptVersions;
    // While this is unset, keeping a version succeeds and its bytes are recorded; once set, its
    // text is the failure handed to the guard.
    std::optional<QString> keepFailure;
    bool modified() const override { return isModified; }
    bool holdsTextOf(const QString &path) const override { return fileBytes(path) == text; }
    void reload(const QString &path) override
    {
        reloads.append(path);
        text = fileBytes(path);
        isModified = false;
    }
    void markModified() override
    {
        ++marks;
        isModified = true;
    }
    Outcome keepFileVersion(const QString &path) override
    {
        if (!keepFailure)
            keptVersions.append(fileBytes(path));
        return keepFailure ? Outcome::failure(*keepFailure) : Outcome::success();
    }
};

// Another program's save that replaces the file (a new inode), as most editors do.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    // The bytes go first to a neighbour in the same folder, so the rename stays within one file
    // system and swaps the file in one step. A failed QVERIFY here returns from this helper only;
    // the calling test runs on.
    writeFile(path + QStringLiteral(".part"), bytes);
    QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".part")).constData(), QFile::encodeName(path).constData()) == 0);
}
} // namespace

class DiskChangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    ScriptedSeams *seams = nullptr;
    // The guard is built on this one object, so init() assigns it a fresh value for the next test.
    // Being declared before the guard, it is destroyed after it.
    FakeDocument document;
    std::unique_ptr<DiskChangeGuard> guard;
    QString file;

    QList<BoxRequest> &shown() { return seams->boxes.shown; }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        document = FakeDocument();
        document.text = "first";
        file = fixture->path(QStringLiteral("page.html"));
        writeFile(file, document.text);
        guard = std::make_unique<DiskChangeGuard>(document, nullptr);
        guard->follow(file);
    }
    void cleanup()
    {
        // The guard goes first, since the boxes it opens are recorded in seams the fixture owns.
        guard.reset();
        fixture.reset();
    }

    void anUnchangedFileAsksNothing()
    {
        guard->check();
        // Following an empty path ends the interest in the old one; without this the removal below
        // would bring the removed-file notice.
        guard->follow(QString());
        QFile::remove(file);
        guard->check();
        QVERIFY(shown().isEmpty());
    }

    void aRewrittenFileIsOfferedAndYesReloadsIt_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("written in place") << false;
        QTest::newRow("replaced by a new file") << true;
    }
    void aRewrittenFileIsOfferedAndYesReloadsIt()
    {
        QFETCH(bool, replaced);
        if (replaced)
            replaceFile(file, "second");
        else
            writeFile(file, "second");
        // No answer is scripted, and the reload checked below shows that the box came back as Yes.
        guard->check();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, BoxKind::Confirmation);
        QCOMPARE(shown().first().buttons, BoxYes | BoxNo);
        QCOMPARE(shown().first().text, DiskChangeGuard::reloadQuestion(file, false, ::seams().recoveryFolder));
        QVERIFY(!shown().first().text.contains(QStringLiteral("текст из редактора")));
        QCOMPARE(shown().first().defaultButton, BoxYes);
        QCOMPARE(document.reloads, QStringList{file});
        QCOMPARE(document.text, QByteArray("second"));
        guard->check();
        QCOMPARE(shown().size(), 1);
    }

    void aModifiedDocumentIsWarnedAndNoKeepsIt()
    {
        document.isModified = true;
        writeFile(file, "from another program");
        seams->boxes.answers = {BoxNo};
        guard->check();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, BoxKind::Warning);
        QCOMPARE(shown().first().text, DiskChangeGuard::reloadQuestion(file, true, ::seams().recoveryFolder));
        // Where the editor's text goes if the file is loaded, and Enter keeps it.
        QVERIFY(shown().first().text.contains(::seams().recoveryFolder));
        // contains() is true of an empty string, so the check above would pass with no folder set
        // at all; this one rules that out.
        QVERIFY(!::seams().recoveryFolder.isEmpty());
        QCOMPARE(shown().first().defaultButton, BoxNo);
        QVERIFY(document.reloads.isEmpty());
        QVERIFY(document.isModified);
        QCOMPARE(document.text, QByteArray("first"));
        // The version declined stays recoverable: the next save replaces it.
        QCOMPARE(document.keptVersions, QList<QByteArray>{"from another program"});
        // Answered: the same state of the file is not asked about again; a new one is.
        guard->check();
        QCOMPARE(shown().size(), 1);
        writeFile(file, "changed once more");
        seams->boxes.answers = {BoxNo};
        guard->check();
        QCOMPARE(shown().size(), 2);
        QCOMPARE(document.keptVersions, (QList<QByteArray>{"from another program", "changed once more"}));

        // A version that cannot be kept is told of.
        document.keepFailure = QStringLiteral("No space left on device");
        writeFile(file, "and again");
        seams->boxes.answers = {BoxNo};
        guard->check();
        // Two questions were shown before. This check adds the third question and, after its No,
        // the notice that the version could not be kept: 2 + 2 = 4.
        QCOMPARE(shown().size(), 4);
        QCOMPARE(shown().last().kind, BoxKind::Warning);
        QCOMPARE(shown().last().text, DiskChangeGuard::notKeptNotice(file, *document.keepFailure));
        QVERIFY(shown().last().text.contains(QStringLiteral("No space left on device")));
    }

    // The program's own save, or a file that holds the document's text anyway.
    void aFileHoldingTheDocumentsTextAsksNothing()
    {
        // First the file is replaced and follow() is called again, as after a save by the program.
        // The second replacement comes without follow(), so there the equal text alone has to keep
        // the guard quiet.
        document.text = "saved by the program";
        replaceFile(file, document.text);
        guard->follow(file);
        guard->check();
        document.text = "the same text both sides";
        replaceFile(file, document.text);
        guard->check();
        QVERIFY(shown().isEmpty());
    }

    void aRemovedFileIsToldOnceAndTheTextKept()
    {
        QFile::remove(file);
        guard->check();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, BoxKind::Warning);
        QCOMPARE(shown().first().buttons, int(BoxOk));
        QCOMPARE(shown().first().text, DiskChangeGuard::removedNotice(file));
        QCOMPARE(document.marks, 1);
        QCOMPARE(document.text, QByteArray("first"));
        guard->check();
        QCOMPARE(shown().size(), 1);

        // Back with another text: offered like any change.
        writeFile(file, "restored");
        seams->boxes.answers = {BoxNo};
        guard->check();
        QCOMPARE(shown().size(), 2);
        // The removal called markModified(), so the question is the one for a document with
        // changes, though nothing was typed.
        QCOMPARE(shown().last().text, DiskChangeGuard::reloadQuestion(file, true, ::seams().recoveryFolder));
    }

    // Changes while the question is open (each bringing a check) are answered by it.
    void oneQuestionAtATime()
    {
        int changes = 0;
        // Runs while the box is open and re-enters check() three times, after writing "change 0",
        // "change 1" and "change 2". The counter lives outside the lambda, so a nested or later
        // box would not start the loop afresh.
        seams->boxes.whileOpen = [&] {
            for (; changes < 3; ++changes) {
                writeFile(file, QByteArray("change ") + QByteArray::number(changes));
                guard->check();
            }
        };
        seams->boxes.answers = {BoxNo};
        writeFile(file, "changed");
        guard->check();
        QCOMPARE(shown().size(), 1);
        seams->boxes.whileOpen = nullptr;
        // The No has to cover the file as it stood when the question closed, "change 2", and not
        // just the "changed" that raised it; otherwise this check would ask again.
        guard->check();
        QCOMPARE(shown().size(), 1);
    }

    void aFileRemovedWhileAskedIsToldInsteadOfReloaded()
    {
        // By the time the question is answered there is nothing left to load, so the guard has to
        // look at the file again after the box closes. That makes two boxes: the question, then
        // the removal notice.
        seams->boxes.whileOpen = [&] { QFile::remove(file); };
        writeFile(file, "changed");
        guard->check();
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown().last().text, DiskChangeGuard::removedNotice(file));
        QVERIFY(document.reloads.isEmpty());
        QCOMPARE(document.marks, 1);
    }

    // ---- The main window, with the file system's own notifications ----

    void theWindowOffersAFileAnotherProgramReplaced()
    {
        TForm1 &form = fixture->start();
        writeFile(file, "one");
        seams->files.answers.push_back(file);
        form.button(Command::Open)->click();
        replaceFile(file, "two\nlines");
        // The test does not call check() itself: the window has to learn of the change from the
        // file system, so QTRY_COMPARE runs the event loop until the box appears or the wait times
        // out.
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().text, DiskChangeGuard::reloadQuestion(file, false, ::seams().recoveryFolder));
        QCOMPARE(form.Memo1->documentText(), QStringLiteral("two\r\nlines"));
        QVERIFY(!form.Memo1->document().modifiedMark());

        // Changed again later, in place this time.
        writeFile(file, "three");
        // The path now leads to another inode than the one first opened, so a second box shows
        // that the watch outlived the replacement.
        QTRY_COMPARE(shown().size(), 2);
        QCOMPARE(form.Memo1->documentText(), QStringLiteral("three"));
    }

    void theWindowsOwnSavesAskNothing()
    {
        TForm1 &form = fixture->start();
        seams->files.answers.push_back(file);
        form.button(Command::Open)->click();
        form.Memo1->replaceSelection(QStringLiteral("typed "));
        form.button(Command::Save)->click();
        const QString other = fixture->path(QStringLiteral("other.html"));
        seams->files.answers.push_back(other);
        form.button(Command::SaveAs)->click();
        // The caret stays behind "typed " through both saves, so "more " lands there and the file
        // ends as "typed more first".
        form.Memo1->replaceSelection(QStringLiteral("more "));
        form.button(Command::Save)->click();
        // Looked at as the file system's reports of those saves would have it.
        DiskChangeWatch *watch = form.findChild<DiskChangeWatch *>();
        QVERIFY(watch);
        watch->checkWhenIdle();
        QVERIFY(shown().isEmpty());
        QCOMPARE(fileBytes(other), QByteArray("typed more first"));

        // The file the document left is no longer watched.
        QVERIFY(watch->watchedPaths().contains(other));
        QVERIFY(!watch->watchedPaths().contains(file));
        writeFile(file, "elsewhere");
        watch->checkWhenIdle();
        QVERIFY(shown().isEmpty());
    }

    void theWindowWarnsBeforeReloadingOverChangesAndNoKeepsThem()
    {
        TForm1 &form = fixture->start();
        seams->files.answers.push_back(file);
        form.button(Command::Open)->click();
        form.Memo1->replaceSelection(QStringLiteral("mine "));
        seams->boxes.answers = {BoxNo};
        writeFile(file, "theirs");
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().text, DiskChangeGuard::reloadQuestion(file, true, ::seams().recoveryFolder));
        QCOMPARE(form.Memo1->documentText(), QStringLiteral("mine first"));
        QVERIFY(form.Memo1->document().modifiedMark());

        // Saved over: the other program's version is in the list to restore.
        form.button(Command::Save)->click();
        QCOMPARE(fileBytes(file), QByteArray("mine first"));
        // Answering No put the other program's bytes into the recovery store under the file's own
        // path, so the save that overwrote the file did not lose them.
        const QList<RecoveryStore::Entry> kept = form.recovery().store().keptEntries();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().header.savePath, file);
        QCOMPARE(form.recovery().store().load(kept.first().path).utf8, QByteArray("theirs"));
        QCOMPARE(shown().size(), 1);
    }

    void theWindowTellsOfARemovedFileAndMarksTheText()
    {
        TForm1 &form = fixture->start();
        seams->files.answers.push_back(file);
        form.button(Command::Open)->click();
        QVERIFY(!form.Memo1->document().modifiedMark());
        QFile::remove(file);
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().text, DiskChangeGuard::removedNotice(file));
        QCOMPARE(form.Memo1->documentText(), QStringLiteral("first"));
        QVERIFY(form.Memo1->document().modifiedMark());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(DiskChangeTest)
#include "test_disk_change.moc"
