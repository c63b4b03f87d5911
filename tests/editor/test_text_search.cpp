#include "editor/colour_table.h"
#include "editor/tag_table.h"
#include "editor/text_search.h"
#include <QSet>
#include <QtTest>

using namespace TextSearch;

namespace {
constexpr qint64 Unlimited = std::numeric_limits<qint64>::max();

// The repetition as plainly stated: replace the first occurrence, search the
// whole text again, until none is left (only for inputs where it ends).
QString repeatedPasses(QString text, const QString &search, const QString &replacement, qsizetype *caret)
{
    *caret = -1;
    for (qsizetype at; (at = text.indexOf(search)) >= 0;) {
        text.replace(at, search.size(), replacement);
        *caret = at + replacement.size();
    }
    return text;
}

QStringList wordsOver(const QString &alphabet, int maxLength)
{
    QStringList words{QString()};
    QStringList layer{QString()};
    for (int length = 1; length <= maxLength; ++length) {
        QStringList next;
        for (const QString &word : layer)
            for (const QChar c : alphabet)
                next << word + c;
        words << next;
        layer = next;
    }
    return words;
}
} // namespace

class TextSearchTest : public QObject {
    Q_OBJECT
private slots:
    void findNextStartsAfterSelectionAndWrapsOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("first from the start") << "abcabc" << "b" << 0 << 1;
        QTest::newRow("second after the first") << "abcabc" << "b" << 2 << 4;
        QTest::newRow("wraps past the last") << "abcabc" << "b" << 5 << 1;
        QTest::newRow("from beyond the end") << "abcabc" << "b" << 99 << 1;
        QTest::newRow("match at the very end") << "xxab" << "ab" << 1 << 2;
        QTest::newRow("case differs") << "abc" << "Abc" << 0 << -1;
        QTest::newRow("cyrillic case differs") << "привет" << "Привет" << 0 << -1;
        QTest::newRow("cyrillic exact") << "да, привет" << "привет" << 0 << 4;
        QTest::newRow("line break counts two") << "a\r\nb" << "b" << 0 << 3;
        QTest::newRow("empty search") << "abc" << "" << 0 << -1;
        QTest::newRow("empty text") << "" << "a" << 0 << -1;
        QTest::newRow("search longer than text") << "ab" << "abc" << 0 << -1;
    }
    void findNextStartsAfterSelectionAndWrapsOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(findNext(text, search, from), qsizetype(expected));
    }

    void replaceAllGivesTheResultOfTheRepeatedPasses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("new occurrence across the boundary") << "aaab" << "ab" << "b" << "b" << 1;
        QTest::newRow("every occurrence") << "aXa" << "a" << "A" << "AXA" << 3;
        QTest::newRow("empty replacement deletes") << "abcabc" << "b" << "" << "acac" << 3;
        QTest::newRow("deletion joins a new occurrence") << "aabbx" << "ab" << "" << "x" << 0;
        QTest::newRow("longer replacement") << "<b>x<b>" << "<b>" << "<strong>" << "<strong>x<strong>" << 17;
        QTest::newRow("replacement containing search, each once") << "a" << "a" << "aa" << "aa" << 2;
        QTest::newRow("containing search, left to right") << "abab" << "ab" << "xab" << "xabxab" << 6;
        QTest::newRow("replacement equal to search") << "aXa" << "a" << "a" << "aXa" << 3;
        QTest::newRow("line breaks") << "a\r\nb\r\n" << "\r\n" << "\n" << "a\nb\n" << 4;
        QTest::newRow("surrogate pairs") << QString::fromUtf8("x😀y😀") << QString::fromUtf8("😀") << "-" << "x-y-" << 4;
    }
    void replaceAllGivesTheResultOfTheRepeatedPasses()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        const auto result = replaceAll(text, search, replacement, Unlimited);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.caret, qsizetype(caret));
        QVERIFY(result.replacements > 0);
        QVERIFY(!result.stoppedAtCapacity);
    }

    void replaceAllWithoutOccurrenceChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::newRow("absent") << "abc" << "x";
        QTest::newRow("case differs") << "abc" << "B";
        QTest::newRow("empty search") << "abc" << "";
        QTest::newRow("empty text") << "" << "a";
    }
    void replaceAllWithoutOccurrenceChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        const auto result = replaceAll(text, search, QStringLiteral("y"), Unlimited);
        QCOMPARE(result.replacements, qsizetype(0));
        QCOMPARE(result.caret, qsizetype(-1));
    }

    // Every text of up to seven letters over {a, b} against every search and
    // replacement of up to three letters on which the passes end.
    void replaceAllAgreesWithThePassesExhaustively()
    {
        const QStringList texts = wordsOver(QStringLiteral("ab"), 7);
        const QStringList pieces = wordsOver(QStringLiteral("ab"), 3);
        for (const QString &search : pieces) {
            if (search.isEmpty())
                continue;
            for (const QString &replacement : pieces) {
                if (replacement.contains(search))
                    continue;
                for (const QString &text : texts) {
                    qsizetype caret;
                    const QString expected = repeatedPasses(text, search, replacement, &caret);
                    const auto result = replaceAll(text, search, replacement, Unlimited);
                    const QString got = result.replacements ? result.text : text;
                    if (got != expected || result.caret != caret)
                        QFAIL(qPrintable(QStringLiteral("%1: %2 -> %3 gave %4 (caret %5), expected %6 (caret %7)")
                                             .arg(text, search, replacement, got).arg(result.caret)
                                             .arg(expected).arg(caret)));
                }
            }
        }
    }

    void replaceAllStopsBeforePassingTheCapacity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("endless growth") << "aab" << "ab" << "bbaa" << qint64(10) << "bbabbaaaa";
        QTest::newRow("containing search") << "aaaa" << "a" << "aa" << qint64(6) << "aaaaaa";
        QTest::newRow("two-byte characters") << "яя" << "я" << "юю" << qint64(6) << "ююя";
    }
    void replaceAllStopsBeforePassingTheCapacity()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(qint64, capacity);
        QFETCH(QString, expected);
        const auto result = replaceAll(text, search, replacement, capacity);
        QVERIFY(result.stoppedAtCapacity);
        QCOMPARE(result.text, expected);
        QVERIFY(result.text.toUtf8().size() <= capacity);
    }

    void shrinkingReplacementIgnoresTheCapacity()
    {
        const auto result = replaceAll(QStringLiteral("яяя"), QStringLiteral("я"), QStringLiteral("a"), 1);
        QCOMPARE(result.text, QStringLiteral("aaa"));
        QVERIFY(!result.stoppedAtCapacity);
    }

    void colourTextPutsRedFirstAndBlueLast_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 0 << "clBlack" << "\"#000000\"";
        QTest::newRow("maroon") << 1 << "clMaroon" << "\"#800000\"";
        QTest::newRow("navy") << 4 << "clNavy" << "\"#000080\"";
        QTest::newRow("upper-case hex") << 17 << "clSkyBlue" << "\"#A6CAF0\"";
        QTest::newRow("last") << 19 << "clMedGray" << "\"#A0A0A4\"";
    }
    void colourTextPutsRedFirstAndBlueLast()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(colourTable().size(), size_t(20));
        const ColourRow &colour = colourTable()[row];
        QCOMPARE(QLatin1String(colour.name), name);
        QCOMPARE(colourText(colour.red, colour.green, colour.blue), expected);
    }

    void tagItemNamesAreDistinct()
    {
        QSet<QString> names;
        for (const TagRow &row : tagTable())
            names.insert(QLatin1String(row.item));
        QCOMPARE(names.size(), qsizetype(tagTable().size()));
    }
};

QTEST_GUILESS_MAIN(TextSearchTest)
#include "test_text_search.moc"
