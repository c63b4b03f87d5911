/*
 * Drives the real main window through its menu items and buttons to check a document's encoding
 * and line ends, and the view choices kept in the settings file. A typical test writes raw bytes,
 * opens them through the scripted file dialog, triggers an item, and compares the editor's text,
 * the status label, the modified mark and the bytes a save writes. Reopening reads the file again
 * in another encoding and can lose typed text or undecodable bytes, so those tests also count the
 * boxes shown. Box answers and file names are queued before the trigger or click that needs them.
 */
#include "editor/memo.h"
#include "shell/document_format_texts.h"
#include "shell/encoding_reopen.h"
#include "settings/ini_file.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "shell/view_options.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {
// "Привет,\r\nЁжик!" in each encoding.
const QByteArray Koi8r("\xf0\xd2\xc9\xd7\xc5\xd4,\r\n\xb3\xd6\xc9\xcb!");
const QByteArray Cp866("\x8f\xe0\xa8\xa2\xa5\xe2,\r\n\xf0\xa6\xa8\xaa!");
const QString Phrase = QStringLiteral("Привет,\r\nЁжик!");
} // namespace

class DocumentFormatTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    ScriptedSeams *seams = nullptr;
    // Points at the window the fixture runs. A test that starts the window again has to store the
    // new one here, because item() and status() search through this pointer.
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    // Looks an action up by object name. The encoding items are named after the encoding without
    // its hyphens, so KOI8-R gives SaveInKOI8R and ReopenInKOI8R. A wrong name ends the whole run
    // through qFatal, which is why callers use the result without a null check.
    QAction *item(const char *name) const
    {
        QAction *action = form->findChild<QAction *>(QString::fromLatin1(name));
        if (!action) qFatal("no item %s", name);
        return action;
    }
    QString status() const { return form->findChild<QLabel *>(QStringLiteral("DocumentFormatLabel"))->text(); }
    void open(const QString &name, const QByteArray &bytes)
    {
        writeFile(path(name), bytes);
        fixture->openThroughDialog(path(name));
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        form = &fixture->start();
    }
    void cleanup() { fixture.reset(); }

    void itemsFollowTheCommandTableInService()
    {
        QMenu *service = form->findChild<QMenu *>(QStringLiteral("N28"));
        QStringList captions;
        // Only captions after the first separator are collected. Later separators are passed over,
        // so regrouping the items below it does not fail the comparison, while reordering them
        // does.
        bool separatorSeen = false;
        for (QAction *action : service->actions()) {
            if (action->isSeparator()) separatorSeen = true;
            else if (separatorSeen) captions << action->text();
        }
        QCOMPARE(captions, (QStringList{"Перейти к парному тегу", "Проверить HTML", "Подсветка HTML", "Номера строк",
                                        "Закрывать теги", "Подсвечивать парный тег", "Подсказки тегов", "Кодировка",
                                        "Концы строк", "Многоуровневая отмена", "Перенос строк", "Свёртывание элементов",
                                        "Крупнее", "Мельче", "Обычный размер", "Проверка орфографии"}));
        QVERIFY(item("HtmlHighlightingItem")->isChecked());
        QVERIFY(item("LineNumbersItem")->isChecked());
        QVERIFY(item("SaveInwindows1251")->isChecked());
        QVERIFY(item("LineEndsCrLf")->isChecked());
        QCOMPARE(status(), QStringLiteral("windows-1251 · CR LF"));
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("DocumentFormatLabel"))->isVisible());
        // No shortcut of its own.
        for (const char *name : {"HtmlHighlightingItem", "LineNumbersItem", "SaveInKOI8R", "ReopenInCP866", "LineEndsLf"})
            QVERIFY(item(name)->shortcut().isEmpty());
    }

    void statusFollowsTheDocument()
    {
        // The file has a lone LF, yet the status is expected to say CR LF: opening does not take
        // the line ends from the file, and LF has to be chosen by hand.
        open("u.html", QStringLiteral("Я\n").toUtf8());
        QCOMPARE(status(), QStringLiteral("UTF-8 · CR LF"));
        QVERIFY(item("SaveInUTF8")->isChecked());
        // A hex escape swallows all the hex digits that follow it. The x ends \xbf cleanly, where
        // a letter such as a would be read as part of the number.
        open("bom.html", "\xef\xbb\xbfx");
        QCOMPARE(status(), QStringLiteral("UTF-8 BOM · CR LF"));
        QVERIFY(item("SaveInUTF8")->isChecked());
        item("LineEndsLf")->trigger();
        QCOMPARE(status(), QStringLiteral("UTF-8 BOM · LF"));
        // The text is the same, but a save would now write other bytes, so choosing line ends
        // counts as a modification.
        QVERIFY(form->Memo1->document().modifiedMark());
        item("SaveInCP866")->trigger();
        // Choosing another encoding drops the BOM from the status and leaves the line ends chosen
        // before as they were.
        QCOMPARE(status(), QStringLiteral("CP866 · LF"));
        form->button(Command::New)->click();
        // A new document goes back to the defaults; neither CP866 nor LF carries over from the one
        // before.
        QCOMPARE(status(), QStringLiteral("windows-1251 · CR LF"));
        QVERIFY(item("SaveInwindows1251")->isChecked());
        QVERIFY(item("LineEndsCrLf")->isChecked());
    }

    void reopenInAnEncodingAndSaveGivesTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("status");
        QTest::newRow("KOI8-R") << Koi8r << "ReopenInKOI8R" << "KOI8-R · CR LF";
        QTest::newRow("CP866") << Cp866 << "ReopenInCP866" << "CP866 · CR LF";
    }
    void reopenInAnEncodingAndSaveGivesTheSameBytes()
    {
        QFETCH(QByteArray, bytes);
        // This local and the next one hide the member functions item() and status(), hence the
        // this-> in the calls below.
        QFETCH(QString, item);
        QFETCH(QString, status);
        open("page.txt", bytes);
        QCOMPARE(form->Memo1->documentText(), Phrase); // its code page found on open
        QCOMPARE(this->status(), status);
        // Reads the file in a wrong encoding on purpose. The next reopen starts from the file's
        // bytes again and not from the garbled text, so the phrase comes back whole.
        this->item("ReopenInwindows1251")->trigger();
        QVERIFY(form->Memo1->documentText() != Phrase);
        this->item(qPrintable(item))->trigger();
        QVERIFY(seams->boxes.shown.isEmpty()); // unmodified: nothing to ask
        QCOMPARE(form->Memo1->documentText(), Phrase);
        QCOMPARE(this->status(), status);
        QVERIFY(!form->Memo1->document().modifiedMark());
        // CR and LF count as two characters: 7 for the first word with its comma, 2 for the line
        // end and 5 for the second word with its mark make 14.
        QCOMPARE(form->StatusBar2->panelText(2), QStringLiteral("Количество знаков: 14"));
        MainWindowFixture::typeIntoEditor(*form, "!");
        form->button(Command::Save)->click();
        // The caret was at the start, so the file gains one byte in front and the rest must come
        // back exactly as it was read.
        QCOMPARE(fileBytes(path("page.txt")), "!" + bytes);
    }

    void saveInAnEncodingFromNowOn()
    {
        form->Memo1->document().replaceAll(Phrase);
        item("SaveInKOI8R")->trigger();
        QVERIFY(item("SaveInKOI8R")->isChecked());
        // The document has no file yet, so this Save asks for a name. The later Save has the path
        // already and needs no answer queued.
        seams->files.answers.push_back(path("koi.html"));
        form->button(Command::Save)->click();
        QCOMPARE(fileBytes(path("koi.html")), Koi8r);
        QVERIFY(!form->Memo1->document().modifiedMark());
        // Choosing the encoding the document has already changes nothing.
        item("SaveInKOI8R")->trigger();
        QVERIFY(!form->Memo1->document().modifiedMark());
        item("SaveInCP866")->trigger();
        QVERIFY(form->Memo1->document().modifiedMark());
        item("LineEndsLf")->trigger();
        form->button(Command::Save)->click();
        // replace() changes the array it is called on, so it works on a copy of the constant.
        QCOMPARE(fileBytes(path("koi.html")), QByteArray(Cp866).replace("\r\n", "\n"));
    }

    void reopenOfAModifiedDocumentAsksFirst()
    {
        open("page.txt", Koi8r);
        MainWindowFixture::typeIntoEditor(*form, "typed");
        const QString typed = form->Memo1->documentText();
        int discarded = 0;
        // Counts the announcements that modified text is about to go. The comparison inside shows
        // that the signal comes before the text is replaced, while a listener can still save it.
        connect(&form->Memo1->document(), &Document::aboutToDiscardModifiedText, this, [&] {
            ++discarded;
            QCOMPARE(form->Memo1->documentText(), typed); // still there to be kept
        });
        seams->boxes.answers = {BoxNo};
        item("ReopenInKOI8R")->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        // Copied, because the list of boxes grows when the item is triggered again further down.
        const BoxRequest asked = seams->boxes.shown.last();
        QCOMPARE(asked.kind, BoxKind::Confirmation);
        QCOMPARE(asked.buttons, BoxYes | BoxNo);
        QVERIFY(asked.text.contains(QStringLiteral("page.txt")) && asked.text.contains(QStringLiteral("KOI8-R")));
        // Says where the text is kept, and Enter keeps it in the editor.
        QVERIFY(asked.text.contains(::seams().recoveryFolder));
        QCOMPARE(asked.defaultButton, BoxNo);
        QCOMPARE(form->Memo1->documentText(), typed);
        QVERIFY(form->Memo1->document().modifiedMark());
        // A declined reopen announces nothing, so listeners do not keep a copy of text that stays
        // in the editor.
        QCOMPARE(discarded, 0);

        seams->boxes.answers = {BoxYes};
        item("ReopenInKOI8R")->trigger();
        QCOMPARE(discarded, 1);
        QCOMPARE(form->Memo1->documentText(), Phrase);
        QVERIFY(!form->Memo1->document().modifiedMark());
        // Undo cannot bring the typed text back after a reopen, which is why the question names
        // the recovery folder.
        QVERIFY(!form->Memo1->document().canUndo());
    }

    // Bytes UTF-8 cannot read would come back from a save as U+FFFD: the
    // reading says how many and may be declined, and the first save after it asks.
    void reopenInUtf8LosesNoByteUnasked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("undecodable");
        // Six bytes above 0x7F stand before the comma and four after the line break. None of them
        // forms a valid UTF-8 sequence with its neighbour, so each counts alone: 6 + 4 = 10.
        QTest::newRow("windows-1251 page") << QByteArray("<p>\xcf\xf0\xe8\xe2\xe5\xf2,\r\n\xa8\xe6\xe8\xea!</p>") << 10;
        // After the BOM, \xd0\xaf is a valid pair and the space is plain ASCII. Only \xff, which
        // cannot occur in UTF-8, is left to count.
        QTest::newRow("marked UTF-8, one stray byte") << QByteArray("\xef\xbb\xbf\xd0\xaf \xff") << 1;
    }
    void reopenInUtf8LosesNoByteUnasked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, undecodable);
        open("page.html", bytes);
        const QString before = form->Memo1->documentText();
        const TextEncoding encodingBefore = form->Memo1->document().encoding();
        const auto lastBox = [this] { return seams->boxes.shown.last(); };

        seams->boxes.answers = {BoxNo};
        item("ReopenInUTF8")->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(lastBox().kind, BoxKind::Warning);
        QCOMPARE(lastBox().buttons, BoxYes | BoxNo);
        QCOMPARE(lastBox().text, DocumentFormatTexts::reopenUndecodableText("page.html", TextEncoding::Utf8, undecodable));
        QVERIFY(lastBox().text.contains(QStringLiteral("— %1.").arg(undecodable)));
        QCOMPARE(form->Memo1->documentText(), before);
        // A refused reading must leave the encoding alone as well as the text, or the next save
        // would write the old text in UTF-8.
        QCOMPARE(form->Memo1->document().encoding(), encodingBefore);

        seams->boxes.answers = {BoxYes};
        item("ReopenInUTF8")->trigger();
        QVERIFY(form->Memo1->documentText().contains(u'\uFFFD'));
        // The text now differs from the file's bytes but counts as unmodified, so the modified
        // mark cannot warn of the loss; the question at the first save has to.
        QVERIFY(!form->Memo1->document().modifiedMark());

        // Save, and Save As to another file, declined: nothing written.
        seams->boxes.answers = {BoxNo, BoxNo};
        form->button(Command::Save)->click();
        seams->files.answers.push_back(path("copy.html"));
        form->button(Command::SaveAs)->click();
        // Two boxes from the two reopens, one from Save and one from Save As.
        QCOMPARE(seams->boxes.shown.size(), 4);
        QCOMPARE(lastBox().kind, BoxKind::Warning);
        QCOMPARE(lastBox().text, DocumentFormatTexts::saveReplacedText(TextEncoding::Utf8, undecodable));
        QCOMPARE(fileBytes(path("page.html")), bytes);
        QVERIFY(!QFile::exists(path("copy.html")));

        // Agreed once: written, and not asked again.
        seams->boxes.answers = {BoxYes};
        form->button(Command::Save)->click();
        // These three bytes are U+FFFD in UTF-8: the replacement characters really are written
        // once the user agrees.
        QVERIFY(fileBytes(path("page.html")).contains("\xef\xbf\xbd"));
        MainWindowFixture::typeIntoEditor(*form, "x");
        form->button(Command::Save)->click();
        QCOMPARE(seams->boxes.shown.size(), 5);
    }

    // The user replaced every U+FFFD by hand: nothing of the reading is lost.
    void aSaveWithoutReplacementCharactersAsksNothing()
    {
        open("page.html", "\xcf\xf0");
        seams->boxes.answers = {BoxYes};
        item("ReopenInUTF8")->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        form->Memo1->selectWholeText();
        form->Memo1->replaceSelection(QStringLiteral("Пр"));
        form->button(Command::Save)->click();
        // Still only the question from the reopen. The save looks at the text as it is now, not at
        // the fact that the reading once replaced something.
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(fileBytes(path("page.html")), QStringLiteral("Пр").toUtf8());
    }

    void reopenWithoutAFileSaysSo()
    {
        MainWindowFixture::typeIntoEditor(*form, "new text");
        item("ReopenInCP866")->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(seams->boxes.shown.last().kind, BoxKind::Information);
        QVERIFY(seams->boxes.shown.last().text.contains(QStringLiteral("не записан в файл")));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("new text"));
        QVERIFY(form->Memo1->document().modifiedMark());
    }

    void reopenOfAVanishedFileKeepsTheDocument()
    {
        open("gone.txt", Koi8r);
        MainWindowFixture::typeIntoEditor(*form, "x");
        QFile::remove(path("gone.txt"));
        int discarded = 0;
        connect(&form->Memo1->document(), &Document::aboutToDiscardModifiedText, this, [&] { ++discarded; });
        seams->boxes.answers = {BoxYes};
        item("ReopenInKOI8R")->trigger();
        QCOMPARE(seams->boxes.shown.size(), 2); // the question, then the failure
        QCOMPARE(seams->boxes.shown.last().style, BoxRequest::DefaultError);
        QVERIFY(seams->boxes.shown.last().text.startsWith(QStringLiteral("Cannot open file")));
        // The file is read before the text is given up: when the opening fails, even after a Yes,
        // no discard is announced and the document stays as it was.
        QCOMPARE(discarded, 0);
        QVERIFY(form->Memo1->document().modifiedMark());
        QCOMPARE(form->Memo1->documentText().left(1), QStringLiteral("x"));
    }

    // The choice is written to a section of its own at once and read at the next start.
    void viewChoicesAreKeptInTheirOwnSection()
    {
        item("HtmlHighlightingItem")->trigger();
        QVERIFY(!form->Memo1->htmlHighlighting());
        const IniFile ini(path("TAGLW.ini"));
        QCOMPARE(ini.value(u"VIEW", u"HtmlHighlighting").value_or("<absent>"), QStringLiteral("0"));
        // Only the choice that was changed is written; an untouched one stays absent from the
        // file.
        QVERIFY(!ini.value(u"VIEW", u"LineNumbers").has_value());

        form->writeSettings(); // the close path's write keeps the section
        item("LineNumbersItem")->trigger();
        QCOMPARE(form->Memo1->lineNumberWidth(), 0);
        const IniFile after(path("TAGLW.ini"));
        QCOMPARE(after.value(u"VIEW", u"LineNumbers").value_or("<absent>"), QStringLiteral("0"));
        QVERIFY(after.value(u"TEXT", u"FontName").has_value());

        // A second start stands for the next run of the program and has to take its choices from
        // the settings file. From here on item() searches the new window.
        form = &fixture->start();
        QVERIFY(!form->Memo1->htmlHighlighting());
        QVERIFY(!form->Memo1->lineNumbers());
        QVERIFY(!item("HtmlHighlightingItem")->isChecked());
        QVERIFY(!item("LineNumbersItem")->isChecked());
        item("HtmlHighlightingItem")->trigger();
        QVERIFY(form->Memo1->htmlHighlighting());
        form = &fixture->start();
        QVERIFY(form->Memo1->htmlHighlighting());
    }

    // The font and colours the settings file keeps are those of the editor, lexer or not.
    void highlightingKeepsTheStoredFontAndColours()
    {
        seams->dialogs.colours.push_back(QColor(0, 0, 64));
        form->button(Command::EditorColour)->click();
        seams->dialogs.fonts.push_back(FontChoice{QFont(QStringLiteral("DejaVu Serif"), 13), QColor(200, 200, 160)});
        form->button(Command::EditorFont)->click();
        form->writeSettings();
        // Picks the lines whose keys begin with Font or Memo, taken before the view items are
        // touched, as the reference for the comparison below.
        const QStringList before = IniFile(path("TAGLW.ini")).lines().filter(QRegularExpression("^(Font|Memo)"));
        // Off and on again: the choice ends where it began, but the highlighting has been removed
        // and set up once more, which is where the editor's own font and colours could be lost.
        item("HtmlHighlightingItem")->trigger();
        item("HtmlHighlightingItem")->trigger();
        item("LineNumbersItem")->trigger();
        form->writeSettings();
        QCOMPARE(IniFile(path("TAGLW.ini")).lines().filter(QRegularExpression("^(Font|Memo)")), before);
        // Two empty lists would also compare equal, so this makes sure the filter really found the
        // stored font.
        QVERIFY(before.contains(QStringLiteral("FontName=DejaVu Serif")));
        QCOMPARE(form->Memo1->backgroundColour(), QColor(0, 0, 64));
        QCOMPARE(form->Memo1->fontColour(), QColor(200, 200, 160));
    }
};

QTEST_MAIN(DocumentFormatTest)
#include "test_document_format.moc"
