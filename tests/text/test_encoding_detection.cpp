#include "text/encoding_detection.h"
#include "text/raw_pieces.h"
#include "text/stored_text_pieces.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(TextEncoding)

namespace {
// Russian texts written for these tests, each stored in UTF-8 and, by
// encode.sh, in windows-1251, KOI8-R and CP866.
const char *const RealTexts[] = {
    "article.html", // a blog post: about a thousand Russian letters
    "prose.txt",  // five lines of prose
    "page.html",  // a page: Russian text, mostly English tags
    "short.html", // a one-line page with three Russian words
    "title.txt",  // a one-line title
    "caps.txt",   // a title in capitals
    "menu.txt",   // one word
    "enter.txt",  // one word
    "about.txt",  // two words
};

struct CodePage {
    const char *infix;
    TextEncoding encoding;
};
const CodePage CodePages[] = {
    {"cp1251", TextEncoding::Windows1251},
    {"koi8-r", TextEncoding::Koi8R},
    {"cp866", TextEncoding::Cp866},
};

QString dataPath(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/encodings/") + name;
}

QByteArray readData(const QString &name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

// name.ext in a code page: name.infix.ext
QString encodedName(const QString &name, const char *infix)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + u'.' + QLatin1String(infix) + name.mid(dot);
}

void addRealTextRows(bool withUtf8)
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("expected");
    for (const char *text : RealTexts) {
        const QString name = QLatin1String(text);
        for (const CodePage &page : CodePages)
            QTest::newRow(qPrintable(encodedName(name, page.infix))) << readData(encodedName(name, page.infix)) << page.encoding;
        if (withUtf8)
            QTest::newRow(text) << readData(name) << TextEncoding::Utf8;
    }
}

const char *encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1251: return "windows-1251";
    case TextEncoding::Koi8R: return "KOI8-R";
    case TextEncoding::Cp866: return "CP866";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8WithBom: return "UTF-8 with BOM";
    }
    return "?";
}
} // namespace

class EncodingDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void everyRealTextIsReadInItsEncoding_data() { addRealTextRows(true); }
    void everyRealTextIsReadInItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QCOMPARE(encodingName(EncodingDetection::detect(bytes)), encodingName(expected));
    }

    // The same through the two-pass reader that Open uses, which finds the
    // encoding while it measures the text.
    void theOpenPathAgrees_data() { addRealTextRows(true); }
    void theOpenPathAgrees()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        FilePieces raw(path);
        StoredTextPieces pieces(raw);
        QCOMPARE(encodingName(pieces.encoding()), encodingName(expected));
        QByteArray utf8;
        for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
            utf8 += piece;
        QVERIFY(pieces.producedAsMeasured());
        QCOMPARE(utf8, storedToUtf8WithCrLf(withoutBom(bytes, expected), expected));
    }

    // Our letter statistics alone decide every single-byte text right,
    // the one-word and capital-letter titles included.
    void statisticsReadEveryRealText_data() { addRealTextRows(false); }
    void statisticsReadEveryRealText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QCOMPARE(encodingName(EncodingDetection::codePageByStatistics(bytes)), encodingName(expected));
    }

    // Where the program leaves the choice to uchardet: the texts of a few
    // hundred Russian letters. (On the titles and one-line pages it names
    // KOI8-R for windows-1251 capitals, Greek or Western pages, or nothing.)
    void uchardetReadsTheLongTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("expected");
        for (const char *text : {"article.html", "prose.txt"})
            for (const CodePage &page : CodePages) {
                const QString name = encodedName(QLatin1String(text), page.infix);
                QTest::newRow(qPrintable(name)) << readData(name) << page.encoding;
            }
    }
    void uchardetReadsTheLongTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        const std::optional<TextEncoding> named = EncodingDetection::codePageByUchardet(bytes);
        QVERIFY(named);
        QCOMPARE(encodingName(*named), encodingName(expected));
    }

    void withoutCyrillicItStaysWindows1251_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pure ASCII page") << readData(QStringLiteral("ascii.html"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("copyright sign") << QByteArray("<p>\xA9 2024 Photo Club</p>");
        QTest::newRow("dash") << QByteArray("<p>Photo Club \x97 since 1999</p>");
        QTest::newRow("quotes") << QByteArray("<p>\xABPhoto Club\xBB</p>");
    }
    void withoutCyrillicItStaysWindows1251()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodingName(EncodingDetection::detect(bytes)), encodingName(TextEncoding::Windows1251));
    }

    void utf8RulesStay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("expected");
        QTest::newRow("byte-order mark, ASCII after it") << QByteArray("\xEF\xBB\xBFpage") << TextEncoding::Utf8WithBom;
        QTest::newRow("valid with multi-byte") << QByteArray("\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E") << TextEncoding::Utf8;
        QTest::newRow("not UTF-8: windows-1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << TextEncoding::Windows1251;
    }
    void utf8RulesStay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QCOMPARE(encodingName(EncodingDetection::detect(bytes)), encodingName(expected));
    }

    // The code page is told from a bounded sample: Russian text far into a
    // long page of ASCII still counts, up to the sample's end.
    void theSampleIsBounded()
    {
        using EncodingDetection::Sample;
        const QByteArray russian = readData(QStringLiteral("prose.koi8-r.txt"));
        Sample sample;
        sample.add(QByteArray(Sample::Head + 1000, 'x'));
        sample.add(russian);
        QCOMPARE(sample.bytes().size(), Sample::Head + 1000 + russian.size());
        QCOMPARE(encodingName(EncodingDetection::codePage(sample.bytes())), encodingName(TextEncoding::Koi8R));

        Sample full;
        full.add(QByteArray(Sample::Head, 'x'));
        for (int i = 0; full.bytes().size() < Sample::Longest && i < 1000; ++i)
            full.add(russian);
        const qsizetype size = full.bytes().size();
        QVERIFY(size < Sample::Longest);
        full.add(russian);
        QCOMPARE(full.bytes().size(), size); // enough letters: nothing more is taken

        Sample ascii;
        ascii.add(QByteArray(3 * Sample::Longest, 'x'));
        QCOMPARE(ascii.bytes().size(), Sample::Longest);
    }
};

QTEST_GUILESS_MAIN(EncodingDetectionTest)
#include "test_encoding_detection.moc"
