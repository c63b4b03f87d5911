// The document's rules without any widget: its text lives in a byte array.
#include "editor/document.h"
#include "base/failure.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A whole text held outside the buffer. ByteArrayBuffer::showStored() casts to this type, so the
// builder and the buffer must both hand out this class.
class ByteArrayText final : public TextBuffer::Stored {
public:
    explicit ByteArrayText(QByteArray bytes) : bytes(std::move(bytes)) {}
    QByteArray bytes;
};

// Pieces are joined in the order they are added. finish() passes on a copy of the bytes, so the
// builder keeps its own.
class ByteArrayBuilder final : public TextBuffer::Builder {
public:
    void add(QByteArrayView bytes) override { m_bytes.append(bytes.data(), bytes.size()); }
    std::unique_ptr<TextBuffer::Stored> finish() override { return std::make_unique<ByteArrayText>(m_bytes); }

private:
    QByteArray m_bytes;
};

// A text buffer as the editor view would be, reporting each change.
class ByteArrayBuffer final : public TextBuffer {
public:
    // replace() calls through this pointer without a check, so a listener must be set before the
    // first edit that changes anything.
    void setChanges(Changes *changes) override { m_changes = changes; }
    // The view points into m_text and is valid until the next edit or swap; copy the bytes to keep
    // them longer.
    QByteArrayView bytes() const override { return m_text; }
    // A replacement is reported as a removal followed by an insertion at the same start. An empty
    // range or empty bytes skip their half, so replacing nothing with nothing reports nothing. The
    // caret and anchor are left alone; callers move them.
    void replace(qint64 start, qint64 end, QByteArrayView bytes) override
    {
        if (end > start) {
            // The listener must hear of the removal first, because the view it gets shows bytes
            // that the next line deletes.
            m_changes->aboutToRemove(start, QByteArrayView(m_text).sliced(start, end - start));
            m_text.remove(start, end - start);
            m_changes->removed();
        }
        if (!bytes.isEmpty()) {
            m_text.insert(start, bytes);
            // Reported after the insertion, so a listener that reads bytes() already sees the new
            // text.
            m_changes->inserted(start, bytes);
        }
    }
    // The anchor may lie on either side of the caret, so the ends are sorted here, while select()
    // keeps the direction.
    qint64 selectionStart() const override { return std::min(m_anchor, m_caret); }
    qint64 selectionEnd() const override { return std::max(m_anchor, m_caret); }
    void select(qint64 anchor, qint64 caret) override { m_anchor = anchor; m_caret = caret; }
    qint64 caret() const override { return m_caret; }
    // The argument is ignored, since a QByteArray grows as pieces are added.
    std::unique_ptr<Builder> build(qint64) override { return std::make_unique<ByteArrayBuilder>(); }
    // Swaps the whole text and gives back the one shown before, so the same call with that result
    // reverses it. Unlike replace(), it tells the listener nothing and leaves the selection as it
    // was; the caller has to account for both.
    std::unique_ptr<Stored> showStored(std::unique_ptr<Stored> text) override
    {
        auto previous = std::make_unique<ByteArrayText>(m_text);
        m_text = static_cast<ByteArrayText &>(*text).bytes;
        return previous;
    }

    // Typing at the caret, as the view passes keys to the buffer.
    void type(QByteArrayView bytes)
    {
        // Inserts without removing a selection. The caret then advances by bytes, not characters:
        // a Cyrillic letter moves it by 2.
        replace(m_caret, m_caret, bytes);
        m_caret += bytes.size();
        m_anchor = m_caret;
    }

private:
    Changes *m_changes = nullptr;
    QByteArray m_text;
    qint64 m_anchor = 0;
    qint64 m_caret = 0;
};

QByteArray utf8(const char *text) { return QByteArray(text); }

// A file that cannot be opened reads as empty, which then fails the caller's comparison with the
// expected bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // In a helper, QVERIFY records the failure but returns from the helper alone; the calling test
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when the QFile is destroyed on return, so the caller can read the file
    // straight away.
    file.write(bytes);
}
} // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void loadsAndWritesInItsEncoding_data();
    void loadsAndWritesInItsEncoding();
    void charactersASingleByteFileCannotHoldAreWrittenAsReferences();
    void typingMarksAndOneUndoRevertsTheRunAndASecondRedoes();
    void replaceSelectionIsOneChangeOfItsOwn();
    void aLargeReplacementIsUndoneBySwappingTexts();
    void manyLevelsUndoStepByStepAndRedo();
    void manyLevelsKeepAFewWholeTexts();
    void signalsForEachOperation_data();
    void signalsForEachOperation();
    void countsCharactersAsTheTextChanges();
};

void DocumentTest::loadsAndWritesInItsEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("shown");
    // The encoding travels as an int, which needs no meta-type registration.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("written");
    const QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2\r\n");
    QTest::newRow("windows-1251") << cp1251 << utf8("Привет\r\n") << int(TextEncoding::Windows1251) << cp1251;
    QTest::newRow("UTF-8") << utf8("Привет\r\n") << utf8("Привет\r\n") << int(TextEncoding::Utf8) << utf8("Привет\r\n");
    // The mark is remembered in the encoding and kept out of the shown text, then put back on
    // writing.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xef\xbb\xbfok\r\n") << utf8("ok\r\n")
                                         << int(TextEncoding::Utf8WithBom) << QByteArray("\xef\xbb\xbfok\r\n");
    // Here the written bytes differ from the file, because line ends are unified on loading. It
    // also shows that plain ASCII without a mark is taken as windows-1251.
    QTest::newRow("a file's lone LF and CR read as CR LF") << QByteArray("a\nb\rc") << utf8("a\r\nb\r\nc")
                                                         << int(TextEncoding::Windows1251) << QByteArray("a\r\nb\r\nc");
}

void DocumentTest::loadsAndWritesInItsEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, shown);
    QFETCH(int, encoding);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeFile(path, file);

    // The document works on the buffer by reference, so the buffer is declared first and destroyed
    // last; the other tests keep this order too.
    ByteArrayBuffer buffer;
    Document document(buffer);
    document.load(path);
    QCOMPARE(document.utf8View(), QByteArrayView(shown));
    QCOMPARE(int(document.encoding()), encoding);
    QVERIFY(!document.modifiedMark());

    const QString copy = dir.filePath(QStringLiteral("copy.html"));
    document.write(copy);
    QCOMPARE(fileBytes(copy), written);

    // The line-end setting applies to the next write: "a\r\nb\r\nc" now goes out as "a\nb\nc",
    // with the encoding and its mark unchanged.
    document.setLineEnds(LineEnds::Lf);
    document.write(copy);
    QCOMPARE(fileBytes(copy), QByteArray(written).replace("\r\n", "\n"));
}

void DocumentTest::charactersASingleByteFileCannotHoldAreWrittenAsReferences()
{
    QTemporaryDir dir;
    ByteArrayBuffer buffer;
    Document document(buffer);
    document.replaceSelection(utf8("Я ☺"));
    const QString path = dir.filePath(QStringLiteral("page.html"));
    document.write(path);
    // A document that was never loaded writes windows-1251. Its first letter has a byte there; the
    // smiley, U+263A, has none and becomes its decimal number, 9786.
    QCOMPARE(fileBytes(path), QByteArray("\xdf &#9786;"));
}

void DocumentTest::typingMarksAndOneUndoRevertsTheRunAndASecondRedoes()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    document.replaceSelection(utf8("ab"));
    // Clearing the mark after the setup means that the later check can be met by the typing alone.
    document.setModifiedMark(false);
    buffer.select(2, 2);
    buffer.type("c");
    // After "c" the caret is at 3, where the run ended, so the next key joins the same undo step.
    QVERIFY(document.typingContinuesAt(buffer.caret()));
    buffer.type("d");
    // This is a Cyrillic letter of two bytes, so the run must continue by byte offsets: it goes
    // from 4 to 6.
    buffer.type("е");
    QVERIFY(document.modifiedMark());
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("abcdе")));
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("ab")));
    // With one level, the default, a second Undo brings back what the first took away.
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("abcdе")));
}

void DocumentTest::replaceSelectionIsOneChangeOfItsOwn()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    buffer.type("one two");
    // Ends the typing run, so that the Undo below takes back the replacement and leaves "one two"
    // standing.
    document.closeUndoStep();
    buffer.select(4, 7);
    document.replaceSelection(utf8("<B>2</B>"));
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one <B>2</B>")));
    // The caret ends after the new text: start 4 plus 8 bytes.
    QCOMPARE(buffer.caret(), 12);
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one two")));

    // The selection is empty, so Capacity bytes would come on top of the 7 already there. The call
    // must throw before it touches the text, as the comparison afterwards checks.
    QVERIFY_THROWS_EXCEPTION(Failure, [&] {
        buffer.select(0, 0);
        document.replaceSelection(QByteArray(Document::Capacity, 'x'));
    }());
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one two")));
}

void DocumentTest::aLargeReplacementIsUndoneBySwappingTexts()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    // A text of RebuildThreshold bytes is large enough for the change to be kept as a whole text
    // and undone by a swap instead of by an edit.
    const QByteArray before(Document::RebuildThreshold, 'a');
    document.replaceAll(before);
    document.setModifiedMark(false);
    const QByteArray after(Document::RebuildThreshold, 'b');
    document.replaceAsOneChange(after);
    QCOMPARE(document.utf8View(), QByteArrayView(after));
    QVERIFY(document.modifiedMark());
    QVERIFY(document.canUndo());
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(before));
    // A swap sends no insert or remove reports, so the count has to be brought up to date
    // separately. The text is ASCII, so characters equal bytes.
    QCOMPARE(document.characterCount(), before.size());
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(after));

    // An edit of its own replaces the text kept for Undo.
    buffer.type("x");
    document.closeUndoStep();
    document.undo();
    // Size and first letter together rule out both wrong results: a leftover "x" would add a byte,
    // and a swap to the older text would start with "a".
    QCOMPARE(document.utf8View().size(), after.size());
    QVERIFY(document.utf8View().startsWith("b"));
}

void DocumentTest::manyLevelsUndoStepByStepAndRedo()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    // Four steps are built: "one", " two", the swap to a large text, and "<p>" in front of it.
    // Small edits and a whole-text swap thus share one history and must undo in strict reverse
    // order.
    document.setMultiLevelUndo(true);
    buffer.type("one");
    document.closeUndoStep();
    document.setModifiedMark(false); // saved here
    buffer.type(" two");
    document.closeUndoStep();
    document.replaceAsOneChange(QByteArray(Document::RebuildThreshold, 'x'));
    buffer.select(0, 0);
    document.replaceSelection(utf8("<p>"));
    QVERIFY(document.modifiedMark());

    document.undo();
    QCOMPARE(document.utf8View().size(), Document::RebuildThreshold);
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one two")));
    QCOMPARE(document.characterCount(), 7);
    // Undoing does not clear the mark by itself: "one two" is still one step past the saved text.
    QVERIFY(document.modifiedMark());
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one")));
    QVERIFY(!document.modifiedMark()); // back to the saved text
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("")));
    // Going back beyond the saved point marks the text again, so the mark depends on the distance
    // from that point in either direction.
    QVERIFY(document.modifiedMark());
    QVERIFY(!document.canUndo());
    document.undo(); // nothing left: a second Undo does not redo here
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("")));

    document.redo();
    // The first redo brings back "one", the saved text. The next three restore " two", the large
    // text and "<p>".
    QVERIFY(!document.modifiedMark());
    document.redo();
    document.redo();
    document.redo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("<p>") + QByteArray(Document::RebuildThreshold, 'x')));
    QVERIFY(!document.canRedo());

    // A new change after undoing drops what could be redone.
    document.undo();
    // Two undos lead back to "one two" with two steps left to redo, which the typing below must
    // drop.
    document.undo();
    buffer.type("!");
    QVERIFY(!document.canRedo());
    // Takes back just the "!", which shows that the typing became a step of its own and did not
    // merge with the older " two".
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one two")));

    // Back to one level: Undo and a second Undo toggle the last change.
    document.setMultiLevelUndo(false);
    buffer.type("?");
    document.undo();
    document.undo();
    QCOMPARE(document.utf8View(), QByteArrayView(utf8("one two?")));
    // With one level, the way forward is a second undo(), so canRedo() stays false even when a
    // change can be toggled.
    QVERIFY(!document.canRedo());
}

void DocumentTest::manyLevelsKeepAFewWholeTexts()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    document.setMultiLevelUndo(true);
    // Makes two more replacements than the history keeps. If the limit were 3, the texts would be
    // a to e, and undoing would lead through d and c to b, where it stops because the oldest steps
    // were dropped.
    for (char letter = 'a'; letter < 'a' + char(UndoHistory::MaxWholeTexts) + 2; ++letter)
        document.replaceAsOneChange(QByteArray(Document::RebuildThreshold, letter));
    int undone = 0;
    while (document.canUndo()) {
        document.undo();
        ++undone;
    }
    QCOMPARE(undone, int(UndoHistory::MaxWholeTexts));
    QCOMPARE(document.utf8View(), QByteArrayView(QByteArray(Document::RebuildThreshold, 'b')));
}

// Which of the document's announcements each operation makes, on a modified
// text: every change of the whole text, and every discard of a modified one.
void DocumentTest::signalsForEachOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("discarded");
    QTest::newRow("open another file") << "load" << true << true;
    // The file holds the very text already shown, so loading it neither replaces nor discards
    // anything, even though the document is marked modified.
    QTest::newRow("open the same text") << "load same" << false << false;
    QTest::newRow("new") << "clear" << true << true;
    QTest::newRow("reopen in an encoding") << "show" << true << true;
    // A swap by Undo replaces the whole text, but it can be brought back, so it does not count as
    // a discard.
    QTest::newRow("undo of a large change") << "undo swap" << true << false;
    QTest::newRow("typing") << "type" << false << false;
    // The reverse case: the text stays as it is, yet its loss is announced.
    QTest::newRow("the end without saving") << "let go" << false << true;
}

void DocumentTest::signalsForEachOperation()
{
    QFETCH(QString, operation);
    QFETCH(bool, replaced);
    QFETCH(bool, discarded);
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    const QString same = dir.filePath(QStringLiteral("same.txt"));
    writeFile(other, "other");
    writeFile(same, "text");

    ByteArrayBuffer buffer;
    Document document(buffer);
    // Undo needs two large texts to take the swap path. The other operations start from "text",
    // which matches same.txt and the later check of the discarded text.
    if (operation == QLatin1String("undo swap")) {
        document.replaceAll(QByteArray(Document::RebuildThreshold, 'a'));
        document.replaceAsOneChange(QByteArray(Document::RebuildThreshold, 'b'));
    } else {
        document.replaceAll(utf8("text"));
    }
    // The discard rows depend on this: replaceAll() has to leave the text marked as modified.
    QVERIFY(document.modifiedMark());

    // The spies are made after the setup, so the signals sent by replaceAll() above are not
    // counted.
    QSignalSpy replacedSpy(&document, &Document::textReplaced);
    QSignalSpy discardedSpy(&document, &Document::aboutToDiscardModifiedText);
    QSignalSpy changedSpy(&document, &Document::changed);
    QByteArray textWhenDiscarded;
    // The slot runs during the emission and takes a copy, since a view would not outlast the
    // replacement that follows.
    connect(&document, &Document::aboutToDiscardModifiedText, this,
            [&] { textWhenDiscarded = document.utf8View().toByteArray(); });

    if (operation == QLatin1String("load")) document.load(other);
    else if (operation == QLatin1String("load same")) document.load(same);
    else if (operation == QLatin1String("clear")) document.clear();
    else if (operation == QLatin1String("show")) document.show(Document::read(other, TextEncoding::Utf8));
    else if (operation == QLatin1String("undo swap")) document.undo();
    else if (operation == QLatin1String("type")) buffer.type("x");
    else if (operation == QLatin1String("let go")) document.letGoUnsaved();

    QCOMPARE(replacedSpy.count(), replaced ? 1 : 0);
    QCOMPARE(discardedSpy.count(), discarded ? 1 : 0);
    if (discarded && operation != QLatin1String("let go"))
        QCOMPARE(textWhenDiscarded, utf8("text")); // announced while the old text still stands
    // changed() is expected for typing and for each whole replacement, and must stay silent when
    // the same text is loaded or the text is let go.
    QCOMPARE(changedSpy.isEmpty(), !replaced && operation != QLatin1String("type"));
}

void DocumentTest::countsCharactersAsTheTextChanges()
{
    ByteArrayBuffer buffer;
    Document document(buffer);
    document.replaceAll(utf8("Ёж\r\n😀"));
    QCOMPARE(document.characterCount(), 6); // a CR LF counts two, the emoji two code units
    // Selections are in bytes: 0 to 2 covers one Cyrillic letter, so the count falls by one, from
    // 6 to 5, and not by two.
    buffer.select(0, 2);
    document.deleteSelection();
    QCOMPARE(document.characterCount(), 5);
    document.undo();
    QCOMPARE(document.characterCount(), 6);
}

QTEST_GUILESS_MAIN(DocumentTest)
#include "test_document.moc"
