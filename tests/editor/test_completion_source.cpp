// What the completion list offers where, and what an accepted entry writes.
#include "editor/completion_source.h"
#include "editor/html_entities.h"
#include "editor/tag_scanner.h"
#include <QtTest>

using CompletionSource::Kind;
// QTest::addColumn and QFETCH carry values in QVariant, so Kind must be a registered meta-type;
// the macro has to stand at global scope, ahead of the first test that uses it.
Q_DECLARE_METATYPE(CompletionSource::Kind)

class CompletionSourceTest : public QObject {
    Q_OBJECT

    // The context at the end of the text.
    static std::optional<CompletionSource::Context> contextAtEnd(const QByteArray &text)
    {
        // The caret goes at text.size(), so a row's text is exactly what lies before it and
        // nothing follows.
        return CompletionSource::contextAt(TagScanner(text), text.size());
    }

private slots:
    // In rows with offered false, the kind and prefix are fillers: the test returns before it
    // fetches them.
    void contextBeforeTheCaret_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("after '<'") << QByteArray("<p>x <") << true << Kind::Element << QByteArray();
        QTest::newRow("element name begun") << QByteArray("<DI") << true << Kind::Element << QByteArray("DI");
        QTest::newRow("after a tag name and a blank") << QByteArray("<a ") << true << Kind::Attribute << QByteArray();
        QTest::newRow("attribute begun") << QByteArray("<img src=\"a.png\" al") << true << Kind::Attribute << QByteArray("al");
        QTest::newRow("after a quoted value") << QByteArray("<a href='x' ") << true << Kind::Attribute << QByteArray();
        QTest::newRow("reference") << QByteArray("Tom &am") << true << Kind::Entity << QByteArray("am");
        // An ampersand opens a list even inside a quoted value, where a blank (the next row) opens
        // none.
        QTest::newRow("reference in a value") << QByteArray("<a title=\"&") << true << Kind::Entity << QByteArray();
        QTest::newRow("in a quoted value") << QByteArray("<a title=\"one ") << false << Kind::Element << QByteArray();
        QTest::newRow("in an unquoted value") << QByteArray("<a title=one") << false << Kind::Element << QByteArray();
        QTest::newRow("in an end tag") << QByteArray("</div ") << false << Kind::Element << QByteArray();
        QTest::newRow("after a finished tag") << QByteArray("<p> ") << false << Kind::Element << QByteArray();
        QTest::newRow("in a comment") << QByteArray("<!-- <") << false << Kind::Element << QByteArray();
        // The closing ampersand would begin a reference in ordinary text; after an open script tag
        // it is plain script, so no list is expected.
        QTest::newRow("in script text") << QByteArray("<script>if (a && b) x = a &") << false << Kind::Element
                                        << QByteArray();
        QTest::newRow("plain text") << QByteArray("text ") << false << Kind::Element << QByteArray();
    }
    void contextBeforeTheCaret()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, offered);
        const std::optional<CompletionSource::Context> context = contextAtEnd(text);
        QCOMPARE(bool(context), offered);
        // Leaving here also protects the lines below, which dereference the optional and need it
        // to hold a context.
        if (!offered)
            return;
        QFETCH(Kind, kind);
        QFETCH(QByteArray, prefix);
        QCOMPARE(context->kind, kind);
        QCOMPARE(context->prefix, prefix);
        // The word starts right after the character that opened it: for "Tom &am" that is 7 - 2 =
        // 5, just past the ampersand. With an empty prefix it is the caret itself.
        QCOMPARE(context->wordStart, text.size() - prefix.size());
    }

    void noListInsideAWord()
    {
        const QByteArray text = "<div>";
        // Offset 2 has a letter on both sides, which contextAtEnd cannot express, so the scanner
        // is given the whole tag and the caret separately.
        QVERIFY(!CompletionSource::contextAt(TagScanner(text), 2)); // <d|iv>
    }

    void entriesFilterAndFollowTheTypedCase()
    {
        // The optional is dereferenced unchecked, so each text passed in must be one that yields a
        // context.
        const auto entries = [](const QByteArray &text) { return CompletionSource::entries(*contextAtEnd(text)); };
        QCOMPARE(entries("<di"), (QList<QByteArray>{"dialog", "div"}));
        QCOMPARE(entries("<DI"), (QList<QByteArray>{"DIALOG", "DIV"}));
        // The prefix is empty here, so "font" is absent because the list itself leaves it out, not
        // because of filtering.
        QVERIFY(entries("<").contains("search") && !entries("<").contains("font"));
        // The tag's own attributes and the global ones, less those it has.
        const QList<QByteArray> image = entries("<img src=\"a.png\" ");
        QVERIFY(image.contains("alt") && image.contains("class") && image.contains("onclick"));
        // Two separate rules: src is dropped because the tag already has it, href because it is
        // not offered for img.
        QVERIFY(!image.contains("src") && !image.contains("href"));
        QCOMPARE(entries("<a hr"), (QList<QByteArray>{"href", "hreflang"}));
        // References show their character; invisible ones their code.
        QCOMPARE(entries("&eur"), (QList<QByteArray>{"euro \xe2\x82\xac"}));
        // References match without regard to case, but unlike element names they keep their own
        // spelling: typing "copy" still lists "COPY" as it is, since the two are different names.
        QCOMPARE(entries("&copy"), (QList<QByteArray>{"COPY \xc2\xa9", "copy \xc2\xa9", "copysr \xe2\x84\x97"}));
        QVERIFY(entries("&nbs").contains("nbsp U+00A0"));
        // The order the editing component's list searches in: upper-case forms.
        const QList<QByteArray> all = entries("&");
        // This equals the size of the table checked in referenceTable(), so a bare ampersand
        // offers every reference.
        QCOMPARE(all.size(), 2125);
        QVERIFY(std::is_sorted(all.begin(), all.end(), CompletionSource::listsBefore));
    }

    // The text before the caret, the entry picked and the text after the caret go in; the caret
    // column is an offset from the start of the written text, not of the document.
    void acceptedEntry_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("caret");
        QTest::newRow("element") << QByteArray("<di") << QByteArray("div") << QByteArray() << QByteArray("div") << 3;
        // The caret lands between the new quotes: the four letters, the equals sign and the first
        // quote make 6.
        QTest::newRow("attribute with a value") << QByteArray("<a h") << QByteArray("href") << QByteArray(">")
                                                << QByteArray("href=\"\"") << 6;
        // A value already follows, so just the name is written and the caret stops before the
        // equals sign, at 4.
        QTest::newRow("attribute before '='") << QByteArray("<a h") << QByteArray("href") << QByteArray("=\"x\"")
                                              << QByteArray("href") << 4;
        QTest::newRow("boolean attribute") << QByteArray("<input d") << QByteArray("disabled") << QByteArray()
                                           << QByteArray("disabled") << 8;
        // The entry's second part is for display; the name alone is written, with a semicolon
        // added, and the caret goes after it: 4 + 1 = 5.
        QTest::newRow("reference") << QByteArray("&nb") << QByteArray("nbsp U+00A0") << QByteArray(" ")
                                   << QByteArray("nbsp;") << 5;
        // The semicolon is already there and is not doubled. The caret still steps over it, so it
        // is 4 although three characters are written.
        QTest::newRow("reference before ';'") << QByteArray("&am") << QByteArray("amp &") << QByteArray(";")
                                              << QByteArray("amp") << 4;
    }
    void acceptedEntry()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, written);
        QFETCH(int, caret);
        const CompletionSource::Accepted accepted = CompletionSource::accept(*contextAtEnd(text), entry, after);
        QCOMPARE(accepted.text, written);
        QCOMPARE(accepted.caret, qsizetype(caret));
    }

    void referenceTable()
    {
        QCOMPARE(HtmlEntities::all().size(), size_t(2125));
        QCOMPARE(HtmlEntities::textOf(*HtmlEntities::find("nbsp")), QString(QChar(0xA0)));
        QCOMPARE(HtmlEntities::textOf(*HtmlEntities::find("rarr")), QString(QChar(0x2192)));
        // One reference may stand for two code points, here a less-than sign and a combining mark,
        // so textOf() gives a string and not a single QChar.
        QCOMPARE(HtmlEntities::textOf(*HtmlEntities::find("nvlt")), QStringLiteral("<\u20D2"));
        // This character lies above U+FFFF and takes a surrogate pair in QString, hence fromUcs4
        // instead of a QChar.
        QCOMPARE(HtmlEntities::textOf(*HtmlEntities::find("fopf")), QString::fromUcs4(U"\U0001D557", 1));
        // Lookup respects case, in contrast to the list's filter: two spellings are found and the
        // third is not.
        QVERIFY(HtmlEntities::find("Aacute") && HtmlEntities::find("aacute") && !HtmlEntities::find("AACUTE"));
    }
};

QTEST_GUILESS_MAIN(CompletionSourceTest)
#include "test_completion_source.moc"
