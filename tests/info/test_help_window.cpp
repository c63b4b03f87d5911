/*
 * Tests the help window TForm5 together with the parts it is built from: the choice of the help
 * file, the loading of plain or rich text into a document, and the justified editor. Each test
 * runs in its own temporary current folder, because a Helper.txt there takes the place of the
 * shipped help. The form loads its text while it is built, so that file has to be written before
 * the form is made. Dialogs, message boxes and the clock are scripted, and formatting is compared
 * through the describe functions.
 */
#include "info/help_source.h"
#include "info/help_window.h"
#include "info/justify_rich_edit.h"
#include "info/panel_status_bar.h"
#include "info/rich_text_load.h"
#include "rtf/rtf_reader.h"
#include "base/failure.h"
#include "platform/file_dialog.h"
#include "rich_text_description.h"
#include "support/scripted_seams.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadBytes_data();
    void loadBytes();
    void justifyWithoutSelectionJustifiesEverything();
    void justifyKeepsOtherParagraphsWhenTextIsSelected();
    void plainTextKeepsTheJustifiedAlignment();
    void withoutHelperTxtTheShippedHelpIsShown();
    void plainHelperTxtIsShownAsPlainText();
    void richHelperTxtIsShownWithItsFormatting();
    void unreadableHelperTxtIsReportedAndTheWindowStillMade();
    void clockTicksEvery800Milliseconds();
    void saveWritesRichTextThatReadsBack();
    void cancelledDialogsChangeNothing();
    void openReplacesTypedText();
    void failedSaveRaisesTheSystemsReason();
    void contextMenuOffersOpenAndSave();

private:
    void writeFile(const QString &name, const QByteArray &bytes);
    // Lives from init to cleanup, so a file written by one test is gone before the next one
    // starts.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

void TestHelpWindow::init()
{
    // QtTest calls init before each test function and each data row, and cleanup after it.
    m_folder = std::make_unique<QTemporaryDir>();
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void TestHelpWindow::cleanup()
{
    // The folder is left before it is deleted, since some systems refuse to remove the current
    // folder of a process.
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

void TestHelpWindow::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    // A failed check returns from this helper alone: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestHelpWindow::loadBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("text");
    // These bytes are not valid UTF-8, so they have to be read as windows-1251; CR LF becomes one
    // paragraph break.
    QTest::newRow("windows-1251 with CR LF") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0") << false << "Привет\nмир";
    QTest::newRow("UTF-8") << QByteArray("Привет\nмир") << false << "Привет\nмир";
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFЯ") << false << "Я";
    QTest::newRow("lone CR") << QByteArray("a\rb") << false << "a\nb";
    // The signature of rich text is "{\rtf"; here the "f" is missing, so the text is shown as it
    // stands, braces included.
    QTest::newRow("RTF-looking text that is not RTF") << QByteArray("{\\rt x}") << false << "{\\rt x}";
    QTest::newRow("rich text") << QByteArray("{\\rtf1 {\\b x}\\par y}") << true << "x\ny";
    // An empty file is valid plain text and must clear the old content of the document.
    QTest::newRow("empty file") << QByteArray() << false << "";
}

void TestHelpWindow::loadBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rich);
    QFETCH(QString, text);
    // Starts with some text, so that a load which adds instead of replacing is noticed.
    QTextDocument document(QStringLiteral("before"));
    const RichTextLoad::Kind kind = RichTextLoad::loadBytes(document, bytes);
    QCOMPARE(kind == RichTextLoad::Kind::RichText, rich);
    QCOMPARE(document.toPlainText(), text);
}

void TestHelpWindow::justifyWithoutSelectionJustifiesEverything()
{
    TJustifyRichEdit edit;
    edit.setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor end(edit.document());
    end.movePosition(QTextCursor::End);
    // The caret begins at the end and wrapping is switched off, so that the checks below can see
    // Justify move the caret to 0 and turn wrapping on.
    edit.setTextCursor(end);
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.Justify();
    QCOMPARE(describeBlocks(*edit.document()), (QStringList{"j", "j", "j"}));
    QVERIFY(!edit.textCursor().hasSelection());
    QCOMPARE(edit.textCursor().position(), 0);
    QCOMPARE(edit.lineWrapMode(), QTextEdit::WidgetWidth);
}

void TestHelpWindow::justifyKeepsOtherParagraphsWhenTextIsSelected()
{
    TJustifyRichEdit edit;
    edit.setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor second(edit.document()->findBlockByNumber(1));
    // Keeping the anchor selects the word "two" inside the second paragraph, and only that
    // paragraph may change.
    second.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit.setTextCursor(second);
    edit.Justify();
    QCOMPARE(describeBlocks(*edit.document()), (QStringList{"l", "j", "l"}));
    QCOMPARE(edit.textCursor().position(), 0);
}

void TestHelpWindow::plainTextKeepsTheJustifiedAlignment()
{
    TJustifyRichEdit edit;
    edit.Justify();
    // The alignment set on the empty editor has to carry over to both loaded paragraphs; the
    // window's plain help text is expected to be justified as well.
    RichTextLoad::loadBytes(*edit.document(), "first\r\nsecond");
    QCOMPARE(describeBlocks(*edit.document()), (QStringList{"j", "j"}));
}

void TestHelpWindow::withoutHelperTxtTheShippedHelpIsShown()
{
    ScriptedSeams scripted;
    QCOMPARE(HelpSource::chosenFile(), HelpSource::shippedFile());
    TForm5 form;
    QVERIFY(scripted.boxes.shown.isEmpty());
    QFile shipped(HelpSource::shippedFile());
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QTextDocument expected;
    // The shipped file is read a second time by RtfReader directly, as a reference for what the
    // window shows.
    QVERIFY(RtfReader::read(shipped.readAll(), expected));
    // Without this check two empty texts would compare equal and the test would pass.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(form.JustifyRichEdit1->toPlainText(), expected.toPlainText());
    QCOMPARE(form.JustifyRichEdit1->textCursor().position(), 0);
    QVERIFY(!form.isVisible());
}

void TestHelpWindow::plainHelperTxtIsShownAsPlainText()
{
    ScriptedSeams scripted;
    // The first word is in windows-1251. The RTF-like group after it has no signature before it,
    // so it must appear literally.
    writeFile(QStringLiteral("Helper.txt"), "\xd1\xef\xf0\xe0\xe2\xea\xe0\r\n{\\b not bold}");
    QCOMPARE(HelpSource::chosenFile(), QStringLiteral("Helper.txt"));
    TForm5 form;
    QCOMPARE(form.JustifyRichEdit1->toPlainText(), QStringLiteral("Справка\n{\\b not bold}"));
    QCOMPARE(describeBlocks(*form.JustifyRichEdit1->document()), (QStringList{"j", "j"}));
}

void TestHelpWindow::richHelperTxtIsShownWithItsFormatting()
{
    ScriptedSeams scripted;
    writeFile(QStringLiteral("Helper.txt"), "{\\rtf1\\qc {\\b \\'d1\\'ef\\'f0\\'e0\\'e2\\'ea\\'e0}\\par\\pard text}");
    TForm5 form;
    QCOMPARE(form.JustifyRichEdit1->toPlainText(), QStringLiteral("Справка\ntext"));
    // Rich text keeps its own alignment instead of being justified: \qc centres the first
    // paragraph and \pard sets the second back to left.
    QCOMPARE(describeBlocks(*form.JustifyRichEdit1->document()), (QStringList{"c", "l"}));
    QCOMPARE(describeRunWith(*form.JustifyRichEdit1->document(), QStringLiteral("Справка")), QStringLiteral("b"));
}

void TestHelpWindow::unreadableHelperTxtIsReportedAndTheWindowStillMade()
{
    ScriptedSeams scripted;
    // A folder of that name exists but cannot be opened as a file, which works as an unreadable
    // file whatever rights the user has.
    QVERIFY(QDir().mkdir(QStringLiteral("Helper.txt")));
    TForm5 form;
    QCOMPARE(scripted.boxes.shown.size(), 1);
    QCOMPARE(scripted.boxes.shown[0].style, BoxRequest::DefaultError);
    QVERIFY(scripted.boxes.shown[0].text.contains(QStringLiteral("Helper.txt")));
    // The timer shows that building the form went on after the message.
    QVERIFY(form.Timer1->isActive());
}

void TestHelpWindow::clockTicksEvery800Milliseconds()
{
    ScriptedSeams scripted;
    scripted.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    TForm5 form;
    QCOMPARE(form.Timer1->interval(), 800);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.StatusBar1->panelText(0), QString());
    form.Timer1Timer();
    QCOMPARE(form.StatusBar1->panelText(0), QStringLiteral("Время и дата: 05.03.2004 09:07:03"));
}

void TestHelpWindow::saveWritesRichTextThatReadsBack()
{
    ScriptedSeams scripted;
    TForm5 form;
    form.JustifyRichEdit1->setPlainText(QStringLiteral("Мой текст\nвторая строка"));
    QTextCursor first(form.JustifyRichEdit1->document());
    // Selects the first word, "Мой", so that the paragraph has a bold and a normal run and lost
    // formatting would be seen.
    first.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    first.mergeCharFormat(bold);
    // Taken before saving, so that the file is compared with what was in the editor at that
    // moment.
    const QStringList shown = describeDocument(*form.JustifyRichEdit1->document());

    const QString path = m_folder->filePath(QStringLiteral("notes.txt"));
    // The answer is queued before the click that asks for it. The name ends in .txt, yet the file
    // is expected to hold rich text, which RtfReader reads back below.
    scripted.files.answers.push_back(path);
    form.N2Click();
    QCOMPARE(scripted.files.requests.size(), 1);
    QVERIFY(scripted.files.requests[0].save);
    QCOMPARE(scripted.files.requests[0].nameFilters.size(), 2);
    QVERIFY(scripted.files.requests[0].nameFilters[0].startsWith(QStringLiteral("RTF files (*.rtf)")));
    QVERIFY(scripted.files.requests[0].nameFilters[1].startsWith(QStringLiteral("TXT files (*.txt)")));
    QCOMPARE(scripted.files.requests[0].defaultSuffix, QStringLiteral("rtf"));

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QTextDocument copy;
    QVERIFY(RtfReader::read(saved.readAll(), copy));
    QCOMPARE(describeDocument(copy), shown);
}

void TestHelpWindow::cancelledDialogsChangeNothing()
{
    ScriptedSeams scripted;
    TForm5 form;
    form.JustifyRichEdit1->setPlainText(QStringLiteral("typed"));
    // No answer is queued, so both dialogs count as cancelled: each one is asked for, but the text
    // stays and no file appears.
    form.N1Click();
    form.N2Click();
    QCOMPARE(scripted.files.requests.size(), 2);
    QCOMPARE(form.JustifyRichEdit1->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
}

void TestHelpWindow::openReplacesTypedText()
{
    ScriptedSeams scripted;
    TForm5 form;
    form.JustifyRichEdit1->setPlainText(QStringLiteral("typed"));
    writeFile(QStringLiteral("other.rtf"), "{\\rtf1 {\\i opened}}");
    scripted.files.answers.push_back(m_folder->filePath(QStringLiteral("other.rtf")));
    form.N1Click();
    QVERIFY(!scripted.files.requests[0].save);
    QCOMPARE(form.JustifyRichEdit1->toPlainText(), QStringLiteral("opened"));
    QCOMPARE(describeRunWith(*form.JustifyRichEdit1->document(), QStringLiteral("opened")), QStringLiteral("i"));
}

void TestHelpWindow::failedSaveRaisesTheSystemsReason()
{
    ScriptedSeams scripted;
    TForm5 form;
    // The folders in this path do not exist, so the file cannot be created.
    scripted.files.answers.push_back(m_folder->filePath(QStringLiteral("missing/folder/help.rtf")));
    try {
        form.N2Click();
        QFAIL("the save should fail");
    } catch (const Failure &failure) {
        // Only the beginning is compared, because the rest of the message depends on the system.
        QVERIFY(failure.message().startsWith(QStringLiteral("Cannot create file")));
    }
}

void TestHelpWindow::contextMenuOffersOpenAndSave()
{
    ScriptedSeams scripted;
    TForm5 form;
    QCOMPARE(form.N1->text(), QStringLiteral("&Открыть"));
    QCOMPARE(form.N2->text(), QStringLiteral("&Сохранить"));
    QCOMPARE(form.JustifyRichEdit1->contextMenuPolicy(), Qt::CustomContextMenu);
    QList<QAction *> offered;
    // Queued before the signal, because the emit returns only when the menu is closed. The timer
    // fires in the menu's own event loop, notes the actions and closes it. If no menu is open, the
    // list stays empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            offered = menu->actions();
            menu->close();
        }
    });
    emit form.JustifyRichEdit1->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(offered.contains(form.N1));
    QVERIFY(offered.contains(form.N2));
    QVERIFY(offered.size() > 2); // the editor's own commands come first
}

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
