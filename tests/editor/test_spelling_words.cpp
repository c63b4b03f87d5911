// Which words of a page the spelling check reads.
#include "editor/spelling_words.h"
#include <QtTest>

// Feeds HTML fragments to SpellingWords::outsideMarkup() and compares the words it picks out. The
// spans it returns are byte offsets into UTF-8, so both tests cut them out of the byte array and
// only then convert to QString. A table of rows drives the first test; the second starts the check
// partway through a text.
class SpellingWordsTest : public QObject {
    Q_OBJECT
private slots:
    void wordsOutsideMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain text") << "Привет, мир!" << QStringList{"Привет", "мир"};
        QTest::newRow("tags and attributes") << "<p class=\"слово\">текст</p>" << QStringList{"текст"};
        // If the quoted '>' ended the tag, b would turn up as a second word.
        QTest::newRow("a quoted > inside a tag") << "<a title=\"a > b\">ссылка</a>" << QStringList{"ссылка"};
        QTest::newRow("comments") << "до<!-- внутри -->после" << QStringList{"до", "после"};
        QTest::newRow("scripts and styles") << "<script>var слово;</script>а<STYLE>p{}</STYLE>б"
                                            << QStringList{"а", "б"};
        // Matching only the start of the name would take this for a script and drop текст.
        QTest::newRow("an element named like script") << "<scripted>текст</scripted>" << QStringList{"текст"};
        // A reference ends the word before it, and neither nbsp nor amp is read as a word.
        QTest::newRow("character references") << "мир&nbsp;дом&#1055;&amp;" << QStringList{"мир", "дом"};
        QTest::newRow("hyphens and apostrophes inside") << "кто-нибудь don't -край- 'x'"
                                                        << QStringList{"кто-нибудь", "don't", "край", "x"};
        // A digit or underscore drops the whole run, so 2024год does not leave год behind.
        QTest::newRow("names joined to digits") << "h1 utf_8 2024год слово" << QStringList{"слово"};
        QTest::newRow("a lone < is text") << "a < b" << QStringList{"a", "b"};
        QTest::newRow("an unclosed tag ends the text") << "слово <p class=" << QStringList{"слово"};
        QTest::newRow("ё and combining marks") << "ёлка и\u0306" << QStringList{"ёлка", "и\u0306"};
    }
    void wordsOutsideMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const QByteArray utf8 = text.toUtf8();
        QStringList found;
        for (const SpellingWords::Span &span : SpellingWords::outsideMarkup(utf8))
            found << QString::fromUtf8(utf8.sliced(span.start, span.length));
        QCOMPARE(found, words);
    }

    // The text before the checked part tells whether it starts inside markup.
    void contextBeforeTheCheckedPart()
    {
        const QByteArray text = "<script>\nнет\n</script>\nда <!--\nнет\n-->да";
        QStringList found;
        // The start, byte 9, lies inside the script, so the first нет is skipped. The spans still
        // count from the beginning of the text, as sliced() needs.
        for (const SpellingWords::Span &span : SpellingWords::outsideMarkup(text, text.indexOf("нет")))
            found << QString::fromUtf8(text.sliced(span.start, span.length));
        QCOMPARE(found, (QStringList{"да", "да"}));
    }
};

QTEST_GUILESS_MAIN(SpellingWordsTest)
#include "test_spelling_words.moc"
