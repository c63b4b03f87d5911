/*
 * Tests the memo and the document behind it as a user and the rest of the program meet them:
 * loading, saving, encodings, line ends, undo, the modified mark, selections and accessibility.
 * Files are written byte by byte, loaded and saved again, and the result is compared with exact
 * bytes. Positions, lengths and counts at the memo's surface are UTF-16 units with CR LF counted
 * as two, although the text underneath is UTF-8. Undo has one level, so a second undo brings the
 * undone change back. Each test gets a new window and memo from init; the temporary directory is
 * shared by them all.
 */
#include "editor/memo.h"
#include "text/raw_pieces.h"
#include "text/text_list_file.h"
#include "base/failure.h"
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {
QByteArray fileBytes(const QString &path) { return TextListFile::readBytes(path); }

// Works for Latin-1 text only, because toLatin1 gives 0 for other characters; tests that type
// Cyrillic send key events carrying the text instead.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(widget, c.toLatin1());
}
} // namespace

class MemoTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QWidget *window = nullptr;
    Memo *memo = nullptr;
    // A second field that can hold the focus, so a test can change the memo while the user is
    // elsewhere.
    QLineEdit *other = nullptr;

    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        TextListFile::writeBytes(path, bytes);
        return path;
    }

private slots:
    void init()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        other = new QLineEdit(window);
        memo = new Memo(window);
        layout->addWidget(other);
        layout->addWidget(memo);
        window->show();
        // Focus is given only within the active window, so the window has to be activated before
        // the memo asks for it.
        QApplication::setActiveWindow(window);
        memo->setFocus();
    }
    void cleanup() { delete window; }

    void lfOnlyFileLoadsAsLinesAndSavesWithCrLfBetween()
    {
        memo->document().load(write("lf.txt", "a\nb\n"));
        QCOMPARE(memo->documentText(), QStringLiteral("a\r\nb\r\n"));
        // The empty line after the last CR LF is not counted here, though the text does end in a
        // line break.
        QCOMPARE(memo->lineCountForBox(), 2);
        memo->document().load(write("ab.txt", "a\nb"));
        // Nothing is added after the last line: a file that ended without a line break is saved
        // without one.
        memo->document().write(dir.filePath("out.txt"));
        QCOMPARE(fileBytes(dir.filePath("out.txt")), QByteArray("a\r\nb"));
    }

    void loadStopsAtNulAndEmptyDocumentSavesEmptyFile()
    {
        // The length is given because the constructor would otherwise stop at the NUL itself, and
        // the file would hold just "before" to begin with.
        memo->document().load(write("nul.txt", QByteArray("before\0after", 12)));
        QCOMPARE(memo->documentText(), QStringLiteral("before"));
        memo->document().clear();
        memo->document().write(dir.filePath("empty.txt"));
        QCOMPARE(fileBytes(dir.filePath("empty.txt")), QByteArray());
    }

    void documentIsWrittenBackInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Byte 0x98 has no character in windows-1251. It is read as U+0098 and must be written
        // back as 0x98, so that even such a file returns unchanged.
        QTest::newRow("windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\x98\xb9") << QStringLiteral("Привет\r\n\u0098№");
        QTest::newRow("utf-8") << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8") << QStringLiteral("При");
        // The mark is not part of the text, yet has to be remembered and written in front of it
        // again.
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbfok") << QStringLiteral("ok");
    }
    void documentIsWrittenBackInItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        memo->document().load(write("enc.txt", bytes));
        QCOMPARE(memo->documentText(), text);
        memo->document().write(dir.filePath("enc-out.txt"));
        QCOMPARE(fileBytes(dir.filePath("enc-out.txt")), bytes);
    }

    // A file whose text equals the one shown still brings its own encoding and mark.
    void openingTheTextAlreadyShownTakesTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("opened");
        // The rows use three byte forms of the same word: windows-1251, UTF-8, and UTF-8 with a
        // mark. The second load therefore finds its text already shown.
        QTest::newRow("windows-1251, then utf-8")
            << QByteArray("\xcf\xf0\xe8") << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8");
        QTest::newRow("utf-8, then the same with a mark")
            << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8") << QByteArray("\xef\xbb\xbf\xd0\x9f\xd1\x80\xd0\xb8");
        QTest::newRow("utf-8 with a mark, then windows-1251")
            << QByteArray("\xef\xbb\xbf\xd0\x9f\xd1\x80\xd0\xb8") << QByteArray("\xcf\xf0\xe8");
    }
    void openingTheTextAlreadyShownTakesTheFilesEncoding()
    {
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, opened);
        memo->document().load(write("shown.txt", shown));
        memo->document().load(write("opened.txt", opened));
        QCOMPARE(memo->documentText(), QStringLiteral("При"));
        // Saving shows which encoding the document holds: if the second load had been skipped
        // entirely, these would be the bytes of the first file.
        memo->document().write(dir.filePath("opened-out.txt"));
        QCOMPARE(fileBytes(dir.filePath("opened-out.txt")), opened);
    }

    // A file is read a piece at a time: what lies across the end of a piece
    // loads and saves as it would in one piece.
    void loadAcrossPieceBoundaries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const qsizetype piece = RawPieces::DefaultPieceSize;
        // Text of n bytes with a CR LF now and then; starting with windows-1251
        // letters that are not UTF-8 when asked.
        const auto filler = [](qsizetype n, bool windows1251) {
            // 0xCF opens a two-byte UTF-8 sequence, but 0xF0 cannot continue one, so text with
            // this start is not valid UTF-8 and is taken as windows-1251.
            QByteArray text = windows1251 ? QByteArray("\xcf\xf0") : QByteArray();
            while (text.size() < n)
                text += "line of text\r\n";
            text.truncate(n);
            // The cut may fall between CR and LF. A CR left at the end would join what the row
            // appends and put a line break where the row did not mean one.
            if (text.endsWith('\r'))
                text[n - 1] = 'x';
            return text;
        };
        // The filler is one byte short of a piece, so 0xE8 is the first piece's last byte and 0xE2
        // opens the second.
        QTest::newRow("windows-1251 letter last in a piece") << filler(piece - 1, true) + "\xe8\xe2";
        QTest::newRow("windows-1251 sign of three UTF-8 bytes last in a piece") << filler(piece - 1, true) + "\xb9 1";
        // These two bytes would be one letter in UTF-8, but the file began as windows-1251 and
        // they must stay two letters.
        QTest::newRow("windows-1251 bytes that look like UTF-8 across") << filler(piece - 1, true) + "\xd0\x9f";
        QTest::newRow("utf-8 letter across") << filler(piece - 1, false) + "\xd0\x9f\xd1\x80";
        // Two of the sign's three bytes end the first piece and the third opens the next, so the
        // decoder has to carry an unfinished character over.
        QTest::newRow("utf-8 sign of three bytes across") << filler(piece - 2, false) + "\xe2\x84\x96";
        QTest::newRow("utf-8 sign of four bytes across") << filler(piece - 2, false) + "\xf0\x9f\x98\x80";
        QTest::newRow("CR LF across") << filler(piece - 1, true) + "\r\nnext";
        // At the end of a piece a CR cannot yet be told from the first half of a CR LF. In this
        // row the next piece shows that it stands alone; two rows further on no next piece comes.
        QTest::newRow("lone CR last in a piece") << filler(piece - 1, true) + "\rnext";
        QTest::newRow("exactly one piece") << filler(piece, true);
        QTest::newRow("exactly one piece ending in a lone CR") << filler(piece - 1, true) + "\r";
        // The three bytes of the mark, the filler of piece - 5 and the two bytes of the letter add
        // up to exactly one piece.
        QTest::newRow("mark and utf-8 of exactly one piece") << "\xef\xbb\xbf" + filler(piece - 5, false) + "\xd0\x9f";
        QTest::newRow("NUL first in the next piece") << filler(piece, true) + QByteArray("\0\xd0\x9f", 3);
        QTest::newRow("empty") << QByteArray();
    }
    void loadAcrossPieceBoundaries()
    {
        QFETCH(QByteArray, bytes);
        // Gives the memo a text, a modified mark and an undo that the load must clear. Without
        // them the checks on mark and undo would hold for an untouched memo as well.
        memo->replaceSelection(QStringLiteral("before"));
        memo->document().load(write("pieces.txt", bytes));
        // The expected text is worked out from all the bytes at once, up to the first NUL, so the
        // load in pieces is compared with a load that has no boundaries.
        const QByteArrayView text = TextListFile::untilNul(bytes);
        QString expected = decodeText(text, detectEncoding(text));
        // The order matters: pairs are folded to LF first, then lone CRs, and only then is each LF
        // made CR LF. Turning a lone CR first would make two breaks of each pair.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QVERIFY(memo->documentText() == expected);
        QCOMPARE(memo->characterCount(), expected.size());
        QVERIFY(!memo->document().modifiedMark());
        QVERIFY(!memo->document().canUndo());
        memo->document().write(dir.filePath("pieces-out.txt"));
        QVERIFY(fileBytes(dir.filePath("pieces-out.txt")) == TextListFile::normaliseLineBreaks(text));
    }

    // The shown text is compared piece by piece; a file that differs only in
    // a later piece still loads whole.
    void aTextOfTheSameSizeDifferingInALaterPieceLoads()
    {
        QByteArray bytes;
        while (bytes.size() < 3 * RawPieces::DefaultPieceSize)
            bytes += "aaaaaaaaaaaaaaaa\r\n";
        memo->document().load(write("first.txt", bytes));
        // Typing "b" over the character at 5 sets the mark and an undo, and makes the shown text
        // agree with the second file in its early part.
        memo->setSelStart(5);
        memo->setSelLength(1);
        typeText(memo, "b");
        bytes[5] = 'b';
        // The last "a", just before the closing CR LF. The two texts now have the same size and
        // differ only in their last piece.
        bytes[bytes.size() - 3] = 'c';
        memo->document().load(write("second.txt", bytes));
        QVERIFY(memo->utf8View() == QByteArrayView(bytes));
        QCOMPARE(memo->characterCount(), bytes.size());
        // A load that took the texts for equal would have kept both the mark and the undo left by
        // the typed letter, so these two show that a real load took place.
        QVERIFY(!memo->document().modifiedMark());
        QVERIFY(!memo->document().canUndo());
    }

    // A new text that changes much of a large one is built as a document of
    // its own; Undo swaps the texts back and forth, and the next change
    // replaces that undo.
    void largeNewTextAsOneChangeIsUndoneAndRedone()
    {
        QByteArray before;
        // Each line has a letter of two UTF-8 bytes, so byte counts and character counts drift
        // apart and a mix-up of the two would show below.
        while (before.size() < 3 * Document::RebuildThreshold)
            before += "<td>X \xd0\x96</td>\r\n";
        QByteArray after = before;
        after.replace("X", "Yz");
        memo->document().replaceAll(before);
        memo->document().setModifiedMark(false);
        memo->document().replaceAsOneChange(after);
        QVERIFY(memo->utf8View() == QByteArrayView(after));
        QCOMPARE(memo->characterCount(), QString::fromUtf8(after).size());
        // The caret goes behind the last place that changed, counted in characters: the bytes up
        // to the end of the last "Yz" are decoded to find it.
        QCOMPARE(memo->selStart(), QString::fromUtf8(after.first(after.lastIndexOf("Yz") + 2)).size());
        QVERIFY(memo->document().modifiedMark());

        // Cleared so that the undo has to set it again; going back to an earlier text is a change
        // too.
        memo->document().setModifiedMark(false);
        memo->undoLast();
        QVERIFY(memo->utf8View() == QByteArrayView(before));
        QCOMPARE(memo->characterCount(), QString::fromUtf8(before).size());
        QCOMPARE(memo->selStart(), QString::fromUtf8(before.first(before.lastIndexOf("X") + 1)).size());
        QVERIFY(memo->document().modifiedMark());
        // The second undo takes back the first one, so the new text returns.
        memo->undoLast();
        QVERIFY(memo->utf8View() == QByteArrayView(after));
        QCOMPARE(memo->characterCount(), QString::fromUtf8(after).size());

        memo->setSelStart(0);
        typeText(memo, "q");
        QCOMPARE(memo->characterCount(), QString::fromUtf8(after).size() + 1);
        memo->undoLast();
        QVERIFY(memo->utf8View() == QByteArrayView(after));
        // The earlier large change can no longer be reached: the typed letter has taken its place
        // as the one undo, and undoing twice brings the "q" back.
        memo->undoLast();
        QCOMPARE(memo->documentText().left(2), QStringLiteral("q<"));
    }

    void charactersWindows1251CannotHoldAreWrittenAsReferences()
    {
        memo->document().clear();
        // The Chinese character is U+4E2D, 20013 in decimal. The letter before it exists in
        // windows-1251 and is written as the single byte 0xC6.
        memo->replaceSelection(QStringLiteral("Ж\u4E2D"));
        memo->document().write(dir.filePath("ref.txt"));
        QCOMPARE(fileBytes(dir.filePath("ref.txt")), QByteArray("\xc6&#20013;"));
    }

    void selectionCountsCrLfAsTwoAndLoneBreaksAsOne()
    {
        memo->replaceSelection(QStringLiteral("a\r\nb\nЖc"));
        // The units are a, CR, LF, b, LF, Ж, c, numbered 0 to 6. Position 3 is therefore "b", and
        // a length of 4 reaches the end of the text.
        memo->setSelStart(3);
        memo->setSelLength(4);
        QCOMPARE(memo->selectedDocumentText(), QStringLiteral("b\nЖc"));
        QCOMPARE(memo->selStart(), 3);
        QCOMPARE(memo->selLength(), 4);
        QCOMPARE(memo->characterCount(), 7);
    }

    void replaceSelectionIsUndoneAndRedoneInOneStep()
    {
        memo->replaceSelection(QStringLiteral("hello world"));
        memo->setSelStart(6);
        memo->setSelLength(5);
        // The replacement must work without the memo having the focus, and must not take the focus
        // from the other field.
        other->setFocus();
        memo->replaceSelection(QStringLiteral("<B></B>"));
        QCOMPARE(memo->documentText(), QStringLiteral("hello <B></B>"));
        // Six characters stay in front and seven are put in, so the caret stands at 13 with
        // nothing selected.
        QCOMPARE(memo->selStart(), 13);
        QCOMPARE(memo->selLength(), 0);
        QVERIFY(memo->document().modifiedMark());
        QVERIFY(other->hasFocus());
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("hello world"));
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("hello <B></B>"));
    }

    void newTextAsOneChangeKeepsCharactersWhole_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The old and the new letter share their first UTF-8 byte, 0xD0. A comparison by bytes
        // would put the change inside the letter, so its start has to move back to a character
        // boundary.
        QTest::newRow("inside a Cyrillic letter") << "привет мир" << "привет мар";
        // A plain comparison finds "a" and CR in common at the front, then LF and "b" at the back,
        // and would insert the new CR inside the existing pair.
        QTest::newRow("between CR and LF") << "a\r\nb" << "a\r\r\nb";
        QTest::newRow("everything") << "abc" << "";
        QTest::newRow("from nothing") << "" << "Жx";
        // The common part lies wholly at the end, so the change is a removal from the front.
        QTest::newRow("same tail") << "xyz Ё" << "Ё";
    }
    void newTextAsOneChangeKeepsCharactersWhole()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        memo->document().replaceAll(before);
        memo->document().setModifiedMark(false);
        memo->document().replaceAsOneChange(after.toUtf8());
        QCOMPARE(memo->documentText(), after);
        QVERIFY(memo->document().modifiedMark());
        // The new text has to count as one change: a single undo returns the old text and another
        // brings the new one back.
        memo->undoLast();
        QCOMPARE(memo->documentText(), before);
        memo->undoLast();
        QCOMPARE(memo->documentText(), after);
    }

    void modifiedMarkFollowsItsTable()
    {
        QVERIFY(!memo->document().modifiedMark());
        typeText(memo, "ab");
        QVERIFY(memo->document().modifiedMark());

        const QString path = write("mark.txt", "xyz");
        memo->document().load(path);
        QVERIFY(!memo->document().modifiedMark());
        memo->selectWholeText();
        memo->cutSelection();
        QVERIFY(memo->document().modifiedMark());
        QCOMPARE(memo->documentText(), QString());

        memo->document().load(path);
        memo->setSelStart(0);
        memo->setSelLength(1);
        memo->deleteSelection();
        QVERIFY(memo->document().modifiedMark());

        memo->document().load(path);
        QApplication::clipboard()->setText(QStringLiteral("p"));
        memo->pasteClipboard();
        QVERIFY(memo->document().modifiedMark());

        memo->document().load(path);
        memo->setSelStart(3);
        typeText(memo, "q");
        // The undo is itself a change, so it sets the mark again although the text returns to what
        // the file holds.
        memo->document().setModifiedMark(false);
        memo->undoLast();
        QVERIFY(memo->document().modifiedMark());

        memo->document().clear();
        QVERIFY(!memo->document().modifiedMark());
        memo->replaceSelection(QStringLiteral("r"));
        QVERIFY(memo->document().modifiedMark());

        // Identical text: nothing changes, the mark included.
        memo->document().clear();
        // The memo now shows what the file holds, but by an edit, so the mark is set. The load
        // finds the same text and must leave the mark as it is.
        memo->replaceSelection(QStringLiteral("xyz"));
        memo->document().load(path);
        QVERIFY(memo->document().modifiedMark());

        // Writing never touches the mark.
        memo->document().write(dir.filePath("mark-out.txt"));
        QVERIFY(memo->document().modifiedMark());
    }

    void loadingTheTextAlreadyShownKeepsSelectionAndUndo()
    {
        const QString path = write("same.txt", "abc\r\n");
        memo->document().load(path);
        memo->setSelStart(5);
        // Leaves an undo and a modified mark behind, both of which the second load has to keep.
        typeText(memo, "d");
        const QString shown = memo->documentText();
        // The same file now holds exactly what the memo shows, so loading it again has nothing to
        // replace.
        write("same.txt", shown.toLatin1());
        memo->setSelStart(1);
        memo->setSelLength(2);
        memo->document().load(path);
        QCOMPARE(memo->selStart(), 1);
        QCOMPARE(memo->selLength(), 2);
        QVERIFY(memo->document().canUndo());
        QVERIFY(memo->document().modifiedMark());
    }

    void undoRevertsTheLastChangeAndThenTheUndo()
    {
        typeText(memo, "one ");
        memo->setSelStart(4);
        // Going left and back to the end breaks up the typing. The undo below is expected to take
        // back "word" alone, not the whole line typed so far.
        QTest::keyClick(memo, Qt::Key_Left);
        QTest::keyClick(memo, Qt::Key_End);
        typeText(memo, "word");
        QCOMPARE(memo->documentText(), QStringLiteral("one word"));
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("one "));
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("one word"));

        memo->setSelStart(0);
        memo->setSelLength(4);
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->documentText(), QStringLiteral("word"));
        // The key goes through the same undo as undoLast: the deleted selection comes back in one
        // step.
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->documentText(), QStringLiteral("one word"));

        memo->replaceSelection(QStringLiteral("<P></P>"));
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("one word"));
        memo->document().clear();
        // Clearing leaves nothing to undo, so this call changes nothing and the old text does not
        // return.
        memo->undoLast();
        QCOMPARE(memo->documentText(), QString());
    }

    void deleteKeyRemovesOnlyASelection()
    {
        memo->replaceSelection(QStringLiteral("abc"));
        memo->setSelStart(1);
        memo->document().setModifiedMark(false);
        // With the caret before "b" and nothing selected, the key neither removes the next
        // character nor touches the mark.
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->documentText(), QStringLiteral("abc"));
        QVERIFY(!memo->document().modifiedMark());
    }

    void pastedLineEndsBecomeCrLfAndEnterTypesCrLf()
    {
        // The three kinds of line end, LF, CR and CR LF, each have to become a single CR LF, the
        // pair not being counted twice.
        QApplication::clipboard()->setText(QStringLiteral("x\ny\rz\r\nw"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->documentText(), QStringLiteral("x\r\ny\r\nz\r\nw\r\n"));
        // The Enter is a step of its own: undoing it leaves the pasted text in place.
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->documentText(), QStringLiteral("x\r\ny\r\nz\r\nw"));
    }

    void typedCharacterTheEncodingCannotHoldBecomesQuestionMark()
    {
        // The text is sent with the key event, since keyClick takes plain characters only. A typed
        // character the encoding lacks becomes a question mark at once, unlike one put in by
        // replaceSelection, which stays in the text and is written as a reference.
        QTest::sendKeyEvent(QTest::KeyAction::Press, memo, Qt::Key_unknown, QStringLiteral("\u4E2D"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::KeyAction::Press, memo, Qt::Key_unknown, QStringLiteral("Ж"), Qt::NoModifier);
        QCOMPARE(memo->documentText(), QStringLiteral("?Ж"));
    }

    void failedSaveKeepsTheExistingFile()
    {
        // The temporary file beside a 250-character name cannot be created.
        const QString path = dir.filePath(QString(250, u'n'));
        TextListFile::writeBytes(path, "old");
        memo->replaceSelection(QStringLiteral("new"));
        try {
            memo->document().write(path);
            QFAIL("the save did not fail");
        } catch (const Failure &failure) {
            // Only the start of the message is compared, the part that names the file; what
            // follows is not fixed here.
            QVERIFY(failure.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)));
        }
        QCOMPARE(fileBytes(path), QByteArray("old"));
        // The text has not reached the file, so it must still count as modified.
        QVERIFY(memo->document().modifiedMark());
    }

    void fileReadInAChosenEncodingWritesBackTheSameBytes_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes"); // "Привет,\nЁжик!" in that encoding, CR LF between the lines
        QTest::newRow("KOI8-R") << int(TextEncoding::Koi8R) << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4,\r\n\xb3\xd6\xc9\xcb!");
        QTest::newRow("CP866") << int(TextEncoding::Cp866) << QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2,\r\n\xf0\xa6\xa8\xaa!");
        QTest::newRow("windows-1251") << int(TextEncoding::Windows1251) << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2,\r\n\xa8\xe6\xe8\xea!");
        QTest::newRow("UTF-8") << int(TextEncoding::Utf8) << QStringLiteral("Привет,\r\nЁжик!").toUtf8();
    }
    // The encoding is given and not detected, because the same bytes can be valid in several
    // single-byte encodings. Reading and showing are two steps: read makes the text, show puts it
    // and its encoding into the document.
    void fileReadInAChosenEncodingWritesBackTheSameBytes()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        const QString path = write("in.txt", bytes);
        memo->document().show(Document::read(path, TextEncoding(encoding)));
        QCOMPARE(memo->documentText(), QStringLiteral("Привет,\r\nЁжик!"));
        QCOMPARE(int(memo->document().encoding()), encoding);
        memo->document().write(dir.filePath("out.txt"));
        QCOMPARE(fileBytes(dir.filePath("out.txt")), bytes);
    }

    void utf8AskedForKeepsItsMarkAndReplacesWhatIsNotUtf8()
    {
        const QString marked = write("bom.txt", "\xef\xbb\xbf\xd0\xaf");
        const Document::LoadedText whole = Document::read(marked, TextEncoding::Utf8);
        // UTF-8 was asked for, but the file begins with a mark, so the result is UTF-8 with a
        // mark; otherwise a save would lose it.
        QCOMPARE(int(whole.encoding), int(TextEncoding::Utf8WithBom));
        QCOMPARE(whole.undecodableBytes, qint64(0));
        // The literal is split before "b" because a hex escape takes every hex digit that follows,
        // and "b" would be read as part of it. Each of the two bad bytes becomes one U+FFFD, which
        // makes four characters in all.
        const Document::LoadedText broken = Document::read(write("bad.txt", "a\xcf\xf0" "b"), TextEncoding::Utf8);
        QCOMPARE(QString::fromUtf8(broken.utf8), QStringLiteral("a\uFFFD\uFFFDb"));
        QCOMPARE(broken.undecodableBytes, qint64(2));
        memo->document().show(broken);
        QCOMPARE(memo->characterCount(), 4);
        QCOMPARE(memo->document().bytesReplacedOnReading(), qint64(2));
        // Any other way the document is replaced reads every byte as it is.
        memo->document().load(write("other.txt", "\xcf\xf0"));
        QCOMPARE(memo->document().bytesReplacedOnReading(), qint64(0));
        memo->document().show(broken);
        memo->document().clear();
        QCOMPARE(memo->document().bytesReplacedOnReading(), qint64(0));
    }

    void lfLineEndsAreWrittenExactly()
    {
        memo->document().load(write("crlf.txt", "a\r\nb\nc\r\n"));
        QCOMPARE(memo->document().lineEnds(), LineEnds::CrLf);
        memo->setSelStart(1);
        memo->replaceSelectionUtf8("\r"); // a lone CR, as Insert file may bring
        memo->document().setLineEnds(LineEnds::Lf);
        memo->document().write(dir.filePath("lf.txt"));
        // The lone CR after "a" and the CR LF behind it each become one LF, which gives the empty
        // second line.
        QCOMPARE(fileBytes(dir.filePath("lf.txt")), QByteArray("a\n\nb\nc\n"));
        QCOMPARE(memo->documentText(), QStringLiteral("a\r\r\nb\r\nc\r\n")); // the text itself is unchanged
        memo->document().setEncoding(TextEncoding::Koi8R);
        memo->document().replaceAll(QStringLiteral("я\r\nЯ"));
        memo->document().write(dir.filePath("koi.txt"));
        // The LF setting has outlasted both the new encoding and the new text; only a load or a
        // clear resets it.
        QCOMPARE(fileBytes(dir.filePath("koi.txt")), QByteArray("\xd1\n\xf1"));
        // Open and New go back to CR LF.
        memo->document().load(write("again.txt", "x\ny"));
        QCOMPARE(memo->document().lineEnds(), LineEnds::CrLf);
        memo->document().setLineEnds(LineEnds::Lf);
        memo->document().clear();
        QCOMPARE(memo->document().lineEnds(), LineEnds::CrLf);
        QCOMPARE(int(memo->document().encoding()), int(TextEncoding::Windows1251));
    }

    void formatChangesAreAnnounced()
    {
        QSignalSpy spy(&memo->document(), &Document::formatChanged);
        // Both calls set what a new document already has, so no signal may come from them.
        memo->document().setEncoding(TextEncoding::Windows1251);
        memo->document().setLineEnds(LineEnds::CrLf);
        QCOMPARE(spy.count(), 0);
        memo->document().load(write("u.txt", "\xd0\xaf"));
        QCOMPARE(spy.count(), 1);
        memo->document().setLineEnds(LineEnds::Lf);
        memo->document().clear();
        // One for the load, which changes the encoding to UTF-8, one for the LF setting, and two
        // for the clear, which puts back the encoding and the line ends separately.
        QCOMPARE(spy.count(), 4);
    }

    void typedCharacterAPageCannotHoldBecomesQuestionMark()
    {
        memo->document().setEncoding(TextEncoding::Koi8R);
        QTest::sendKeyEvent(QTest::KeyAction::Press, memo, Qt::Key_unknown, QStringLiteral("№"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::KeyAction::Press, memo, Qt::Key_unknown, QStringLiteral("Ж"), Qt::NoModifier);
        // CP866 has the number sign that KOI8-R lacks, so the same key now goes in as it is. The
        // question mark typed before stays: a change of encoding does not touch the text.
        memo->document().setEncoding(TextEncoding::Cp866);
        QTest::sendKeyEvent(QTest::KeyAction::Press, memo, Qt::Key_unknown, QStringLiteral("№"), Qt::NoModifier);
        QCOMPARE(memo->documentText(), QStringLiteral("?Ж№"));
    }

    // Positions go through the document's index of line starts; after each
    // edit every character boundary still maps to its UTF-16 index and back.
    void positionsFollowEditsOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("Cyrillic line typed into") << "привет\r\nмир\r\n" << 3 << 0 << "Ж";
        QTest::newRow("line break inserted") << "ab\r\nЖж\r\ncd" << 5 << 0 << "x\r\ny";
        // Six units from position 1 take out two line breaks and the letters after them, joining
        // what is left into "a", CR LF and the last letter.
        QTest::newRow("line breaks removed") << "a\r\nб\r\nв\r\nг" << 1 << 6 << "";
        // The first emoji fills units 1 and 2, so position 3 is "b", which is replaced by another
        // pair of surrogates.
        QTest::newRow("pairs of surrogates") << "a\U0001F600b\r\n\U0001F600" << 3 << 1 << "\U0001F601";
        QTest::newRow("lone LF and CR") << "a\nb\rc\r\nd" << 2 << 2 << "ЖЖ\n";
        QTest::newRow("at the end") << "x\r\nы" << 4 << 0 << "\r\n";
    }

    void positionsFollowEditsOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        memo->replaceSelection(text);
        memo->setSelStart(at);
        memo->setSelLength(removed);
        memo->replaceSelection(inserted);
        const QString expected = text.left(at) + inserted + text.mid(at + removed);
        QCOMPARE(memo->documentText(), expected);
        QCOMPARE(memo->characterCount(), expected.size());
        QCOMPARE(memo->selStart(), at + inserted.size());
        QCOMPARE(memo->selLength(), 0);
        const QByteArray utf8 = expected.toUtf8();
        for (int index = 0; index <= expected.size(); ++index) {
            // An index between the two halves of a pair is no character boundary and has no byte
            // position to compare with.
            if (index < expected.size() && expected[index].isLowSurrogate())
                continue;
            // The byte position is worked out from the expected text alone, without the document's
            // line index, so the two can disagree if the index missed the edit.
            const qint64 position = expected.left(index).toUtf8().size();
            QCOMPARE(memo->indexOfPosition(position), index);
            QCOMPARE(memo->positionOfIndex(index), position);
            memo->setSelStart(index);
            memo->setSelLength(expected.size() - index);
            QCOMPARE(memo->selStart(), index);
            QCOMPARE(memo->selLength(), expected.size() - index);
        }
        // An index beyond the end is held at the end of the text.
        QCOMPARE(memo->positionOfIndex(expected.size() + 5), utf8.size());
    }

    // The editor reports a change before making it; the document, the
    // modified mark and the undo have it by the time the key is handled.
    void typedKeysReachTheDocumentWithTheKey()
    {
        memo->replaceSelection(QStringLiteral("<P>тест</P>\r\n"));
        memo->document().setModifiedMark(false);
        memo->setSelStart(7);
        int changes = 0;
        connect(&memo->document(), &Document::changed, memo, [&] { ++changes; });
        bool seenAtKey = false;
        // Runs when the memo reports the key as handled. The count comes from what the document
        // has taken in, so it agrees with the text only if the change had arrived by then.
        connect(memo, &Memo::keyHandled, memo, [&] {
            seenAtKey = memo->characterCount() == memo->documentText().size() && memo->document().modifiedMark();
        });
        typeText(memo, "ab");
        QVERIFY(seenAtKey);
        // One report for each typed letter, no more.
        QCOMPARE(changes, 2);
        QCOMPARE(memo->documentText(), QStringLiteral("<P>тестab</P>\r\n"));
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(changes, 3);
        // The text began with 13 units, the two letters made 15 and Backspace leaves 14. Enter
        // then adds CR and LF, which gives the 16 below.
        QCOMPARE(memo->characterCount(), 14);
        QCOMPARE(memo->selStart(), 8);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->lineCountForBox(), 2);
        QCOMPARE(memo->characterCount(), 16);
        memo->undoLast();
        QCOMPARE(memo->documentText(), QStringLiteral("<P>тестa</P>\r\n"));
        QCOMPARE(memo->characterCount(), 14);
        QVERIFY(memo->document().modifiedMark());
    }

    // A change made past the program's own edits (here straight through the
    // component) reaches the document once the events are handled.
    void aChangeMadeAroundTheDocumentIsTakenLater()
    {
        memo->replaceSelection(QStringLiteral("abc"));
        memo->document().setModifiedMark(false);
        // The position is in bytes: after "a". The two letters are four bytes but two characters,
        // so the count becomes 5.
        memo->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 1UL, "ЖЖ");
        // The document learns of such a change from queued work, so events have to be handled
        // before its count can be read.
        QCoreApplication::processEvents();
        QCOMPARE(memo->characterCount(), 5);
        QVERIFY(memo->document().modifiedMark());
        // Three bytes from the start are "a" and the first two-byte letter; the second letter
        // stays.
        memo->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 3L);
        QCoreApplication::processEvents();
        QCOMPARE(memo->characterCount(), 3);
        QCOMPARE(memo->documentText(), QStringLiteral("Жbc"));
    }

    // Assistive tools read the text, caret and selection in UTF-16 offsets.
    void assistiveToolsReadTheTextInUtf16Offsets()
    {
        memo->replaceSelection(QStringLiteral("a\r\n\U0001F600Жz"));
        // Unit 3 is the first half of the emoji, which takes two units, so the three selected
        // units are the emoji and the letter after it.
        memo->setSelStart(3);
        memo->setSelLength(3);
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(described);
        QCOMPARE(described->role(), QAccessible::EditableText);
        QAccessibleTextInterface *text = described->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->text(3, 6), QStringLiteral("\U0001F600Ж"));
        // The caret is at the end of the selection, 3 + 3.
        QCOMPARE(text->cursorPosition(), 6);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 3);
        QCOMPARE(end, 6);
        // This call takes a start and an end, not a length: units 1 to 3 are the CR and the LF.
        text->setSelection(0, 1, 3);
        QCOMPARE(memo->selectedDocumentText(), QStringLiteral("\r\n"));
        text->setCursorPosition(7);
        QCOMPARE(memo->selStart(), 7);
    }

    void textBeyondCapacityIsRefused()
    {
        const QString path = dir.filePath("huge.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Setting the size gives a file one byte over the limit without any text having to be
        // written.
        QVERIFY(file.resize(Document::Capacity + 1));
        file.close();
        memo->replaceSelection(QStringLiteral("kept"));
        try {
            memo->document().load(path);
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Text exceeds memo capacity"));
        }
        // The refusal must come before the shown text is given up.
        QCOMPARE(memo->documentText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(MemoTest)
#include "test_memo.moc"
