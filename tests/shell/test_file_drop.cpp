/*
 * Checks what happens to files, folders, web addresses and text dropped on the main window. One
 * test calls fileToOpen() directly to see which of several URLs is chosen; the others send enter,
 * move and drop events to a control and then look at the editor, the status bar and the boxes
 * shown. A dropped file may be opened only after the drop event has returned, so those tests wait
 * for the result. Dropped text goes into the editor at the point of the drop, as a change that
 * Undo can take back.
 */
#include "editor/memo.h"
#include "shell/file_drop.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "shell/toolbar_panel.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QMimeData>
#include <QToolButton>
#include <QtTest>

class FileDropTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    ScriptedSeams *seams = nullptr;
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    QString page(const QString &name, const QByteArray &text)
    {
        writeFile(path(name), text);
        return path(name);
    }
    static std::unique_ptr<QMimeData> urls(const QList<QUrl> &list)
    {
        // No QDrag takes this object over, so the caller owns it. Where a test passes it as a
        // temporary, it is gone once the drop call's statement ends.
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(list);
        return mime;
    }
    static std::unique_ptr<QMimeData> text(const QString &text)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setText(text);
        return mime;
    }
    // Where a character of the editor shows, in the coordinates of the control that takes drops.
    QPoint pointOf(qint64 index) const
    {
        // The index counts characters, while Scintilla's positions count bytes and differ once the
        // text is not ASCII. Putting the caret at the index and asking for its position lets the
        // editor do the conversion; the caret is then put back.
        Memo *memo = form->Memo1;
        const qint64 saved = memo->selStart();
        memo->setSelStart(index);
        const long position = memo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        memo->setSelStart(saved);
        const int x = int(memo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
        const int y = int(memo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
        // Scintilla gives the top left corner of the character. A step of one pixel right and two
        // down lands inside it, still nearest to its left edge, so a drop there goes in before it.
        return QPoint(x + 1, y + 2);
    }
    // A drag that enters the control, moves over it and drops there; true when the drop was taken.
    static bool dragAndDrop(QWidget *target, QPoint at, const QMimeData &mime, Qt::DropActions actions = Qt::CopyAction,
                            bool *entered = nullptr)
    {
        // The enter event has to come first: QApplication passes the move and the drop on to the
        // widget that accepted the enter. These events start out ignored, so they count as
        // accepted only if a handler took them.
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (entered)
            *entered = enter.isAccepted();
        QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    QWidget *editorArea() const { return form->Memo1->viewport(); }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        form = &fixture->start();
    }
    void cleanup() { fixture.reset(); }

    void theFirstLocalFileOfADropIsOpened_data()
    {
        QTest::addColumn<QList<QUrl>>("dropped");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // Despite its name this is a folder, and one that has to exist for the folder rows to
        // hold.
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp"));
        const QUrl web(QStringLiteral("https://example.org/page.html"));
        const QUrl a = QUrl::fromLocalFile(QStringLiteral("/nowhere/a.html"));
        const QUrl b = QUrl::fromLocalFile(QStringLiteral("/nowhere/b.html"));
        // The /nowhere paths need not exist. A missing path still counts as a file, and the
        // failure is reported when it is opened.
        QTest::newRow("one file") << QList<QUrl>{a} << int(DroppedFile::File) << "/nowhere/a.html";
        QTest::newRow("the first of several") << QList<QUrl>{b, a} << int(DroppedFile::File) << "/nowhere/b.html";
        QTest::newRow("past addresses of other machines") << QList<QUrl>{web, a} << int(DroppedFile::File) << "/nowhere/a.html";
        // A file wins even when a folder comes before it; a folder is the result only when the
        // list holds no file.
        QTest::newRow("past a folder") << QList<QUrl>{file, a} << int(DroppedFile::File) << "/nowhere/a.html";
        QTest::newRow("a folder alone") << QList<QUrl>{file} << int(DroppedFile::Folder) << "/tmp";
        QTest::newRow("another machine's address") << QList<QUrl>{web} << int(DroppedFile::Nothing) << "";
        QTest::newRow("nothing") << QList<QUrl>{} << int(DroppedFile::Nothing) << "";
    }
    void theFirstLocalFileOfADropIsOpened()
    {
        QFETCH(QList<QUrl>, dropped);
        QFETCH(int, kind);
        QFETCH(QString, path);
        const DroppedFile result = fileToOpen(dropped);
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.path, path);
    }

    // Anywhere on the window: the editor, the controls, the window itself.
    void aDroppedFileOpensAsOpenDoes_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("editor") << "editor";
        QTest::newRow("address box") << "address";
        QTest::newRow("status bar") << "status";
        QTest::newRow("window") << "window";
    }
    void aDroppedFileOpensAsOpenDoes()
    {
        QFETCH(QString, target);
        // The branches have different widget types, so the casts give the conditional operator one
        // common type.
        QWidget *widget = target == u"editor" ? editorArea()
            : target == u"address"            ? static_cast<QWidget *>(form->ComboBox1->lineEdit())
            : target == u"status"             ? static_cast<QWidget *>(form->StatusBar1)
                                              : static_cast<QWidget *>(form);
        const QString dropped = page(QStringLiteral("dropped.html"), "<P>\n");
        // The document is modified on purpose: the drop replaces it, and the check below that no
        // box was shown proves that nothing was asked.
        form->Memo1->replaceSelection(QStringLiteral("modified"));
        const auto mime = urls({QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(page("second.html", "no"))});
        // The drop carries text beside its URLs, and the file has to win over it, or the editor or
        // the address box would take the name as typed text.
        mime->setText(QStringLiteral("file name as text"));
        bool entered = false;
        QVERIFY(dragAndDrop(widget, QPoint(5, 5), *mime, Qt::CopyAction | Qt::MoveAction, &entered));
        QVERIFY(entered);
        QTRY_COMPARE(form->Memo1->documentText(), QStringLiteral("<P>\r\n"));
        QVERIFY(!form->Memo1->document().modifiedMark());
        QCOMPARE(form->rememberedSavePath(), dropped);
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл dropped.html"));
        QCOMPARE(form->ComboBox1->currentText(), QString());
        QVERIFY(seams->boxes.shown.isEmpty());
        QVERIFY(seams->files.requests.isEmpty());
    }

    void aDroppedFileThatCannotBeReadSaysWhy()
    {
        form->Memo1->replaceSelection(QStringLiteral("kept"));
        const QString missing = path(QStringLiteral("gone.html"));
        // The drop is accepted although the file is missing; the error box may come only later,
        // from the event loop, hence the QTRY_COMPARE.
        QVERIFY(dragAndDrop(editorArea(), QPoint(5, 5), *urls({QUrl::fromLocalFile(missing)})));
        QTRY_COMPARE(seams->boxes.shown.size(), 1);
        QVERIFY(seams->boxes.shown.first().text.startsWith(QStringLiteral("Cannot open file \"") + missing));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("kept"));
    }

    void aDroppedFolderIsAnsweredWithAMessage()
    {
        QDir().mkpath(path("folder"));
        form->Memo1->replaceSelection(QStringLiteral("kept"));
        QVERIFY(dragAndDrop(editorArea(), QPoint(5, 5), *urls({QUrl::fromLocalFile(path("folder"))})));
        QTRY_COMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(seams->boxes.shown.first().text, FileDrop::folderNotice(path("folder")));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("kept"));
    }

    void anotherMachinesAddressIsNotTaken()
    {
        form->Memo1->replaceSelection(QStringLiteral("kept"));
        auto mime = urls({QUrl(QStringLiteral("https://example.org/"))});
        // The address is offered as text too, and still must not end up in the editor as dropped
        // text.
        mime->setText(QStringLiteral("https://example.org/"));
        // Starts as true, so the check for false below shows that the helper wrote the enter
        // event's answer here.
        bool entered = true;
        QVERIFY(!dragAndDrop(editorArea(), QPoint(5, 5), *mime, Qt::CopyAction, &entered));
        QVERIFY(!entered);
        // There is nothing to wait for when nothing should happen, so the event loop runs for a
        // short while to let a delayed opening show itself.
        QTest::qWait(20);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("kept"));
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    // As typed: where it is dropped, the mark set, the count right, and one Undo takes it back.
    void droppedTextIsOneUndoableChange()
    {
        writeFile(path("start.txt"), "hello world");
        form->Memo1->document().load(path("start.txt"));
        QVERIFY(!form->Memo1->document().modifiedMark());
        // Index 6 is just before "world", after the five letters of "hello" and the space. The
        // lone LF in the dropped text becomes CR LF in the editor.
        QVERIFY(dragAndDrop(editorArea(), pointOf(6), *text(QStringLiteral("big\nred "))));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello big\r\nred world"));
        QVERIFY(form->Memo1->document().modifiedMark());
        // "hello big" is 9 characters, CR LF is 2 and "red world" is 9, which makes 20.
        QCOMPARE(form->Memo1->characterCount(), 20);
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello world"));
        QCOMPARE(form->Memo1->characterCount(), 11);
        // A second Undo takes back the first, so the dropped text returns.
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello big\r\nred world"));

        // Typing just before is a change of its own.
        form->Memo1->setSelStart(20);
        QTest::keyClick(form->Memo1, Qt::Key_Exclam);
        // The typed mark made the text 21 characters long, so index 21 is its end. The Undo that
        // follows may remove only the dropped "?" and has to leave the typed "!".
        QVERIFY(dragAndDrop(editorArea(), pointOf(21), *text(QStringLiteral("?"))));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello big\r\nred world!?"));
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello big\r\nred world!"));
    }

    // Text from another program, even offered as a move, never takes the editor's selection with it.
    void droppedTextLeavesTheSelectionsText()
    {
        form->Memo1->replaceSelection(QStringLiteral("abc def"));
        form->Memo1->setSelStart(0);
        form->Memo1->setSelLength(3);
        // Index 7 is the end of "abc def". Only a move is offered, and a move within one editor
        // would delete the source text, so "abc" still being there is the point of the test.
        QVERIFY(dragAndDrop(editorArea(), pointOf(7), *text(QStringLiteral("!")), Qt::MoveAction));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("abc def!"));
    }
};

QTEST_MAIN(FileDropTest)
#include "test_file_drop.moc"
