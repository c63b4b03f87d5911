/*
 * Checks text search and replacement on two levels. Find, bad expressions and replacement by
 * options run against a Memo through DocumentSearch and SearchRequests, while the plain replaceAll
 * and expandReplacement work on strings alone. Cases are rows of text with option letters, which
 * optionsFrom turns into SearchOptions. The plain replaceAll is also held against repeatedPasses,
 * a slow model of the same rule, on the short words that wordsOver builds. Two small checks of the
 * colour and tag tables close the class.
 */
#include "editor/colour_table.h"
#include "editor/document_search.h"
#include "editor/memo.h"
#include "editor/search_requests.h"
#include "editor/tag_table.h"
#include "editor/text_search.h"
#include "platform/failure.h"
#include <QSet>
#include <QtTest>

using namespace TextSearch;

namespace {
// Letters of a table's options column: c ignores case, w asks for whole
// words, r for a regular expression, u searches up.
SearchOptions optionsFrom(const QString &letters)
{
    // An empty string gives an exact, downward, plain search. The letters c and u switch a flag
    // off, the other two switch one on: "ru" gives regularExpression true, down false and
    // matchCase still true.
    SearchOptions options;
    options.matchCase = !letters.contains(u'c');
    options.wholeWord = letters.contains(u'w');
    options.regularExpression = letters.contains(u'r');
    options.down = !letters.contains(u'u');
    return options;
}

// A capacity no test text can reach, so that tests of the result itself do not meet the stop at
// capacity.
constexpr qint64 Unlimited = std::numeric_limits<qint64>::max();

// The repetition as plainly stated: replace the first occurrence, search the
// whole text again, until none is left (only for inputs where it ends).
QString repeatedPasses(QString text, const QString &search, const QString &replacement, qsizetype *caret)
{
    *caret = -1;
    // Each search starts at the beginning again, so an occurrence formed partly from text before
    // the last replacement is found too. With "ab" -> "b", "aaab" becomes "aab", "ab" and "b", and
    // the caret goes 3, 2, 1. An empty search, or a replacement that contains the search, would
    // loop for ever, so callers must leave those out.
    for (qsizetype at; (at = text.indexOf(search)) >= 0;) {
        text.replace(at, search.size(), replacement);
        *caret = at + replacement.size();
    }
    // The caret is still -1 here if nothing was found, the same value replaceAll reports for no
    // replacement.
    return text;
}

// Builds the words length by length, starting with the empty one. Over "ab" with maxLength 3 this
// gives 1 + 2 + 4 + 8 = 15 words.
QStringList wordsOver(const QString &alphabet, int maxLength)
{
    QStringList words{QString()};
    QStringList layer{QString()};
    // Only the words of the previous length are extended; extending the whole list would produce
    // shorter words again as duplicates.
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

// QtTest runs the private slots as tests; a slot ending in _data fills the rows, and the slot of
// the same name without that ending runs once for each row.
class TextSearchTest : public QObject {
    Q_OBJECT
private slots:
    void findSelectsTheNextMatchByTheOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("options"); // c: ignore case, w: whole word, r: regular expression, u: up
        // Positions and lengths count UTF-16 units, not UTF-8 bytes: in "да, привет" the word is
        // expected at 4 with length 6, where bytes would give 6 and 12.
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("expectedStart"); // -1: none
        QTest::addColumn<int>("expectedLength");
        QTest::newRow("first from the start") << "abcabc" << "b" << "" << 0 << 0 << 1 << 1;
        QTest::newRow("second after the first") << "abcabc" << "b" << "" << 1 << 1 << 4 << 1;
        // The selection covers 4 to 5 and no "b" follows it, so the search goes on from the start
        // of the text and finds the one at 1.
        QTest::newRow("wraps past the last") << "abcabc" << "b" << "" << 4 << 1 << 1 << 1;
        QTest::newRow("from the end") << "abcabc" << "b" << "" << 6 << 0 << 1 << 1;
        // The wrapped search may come back to the selected match itself; a single occurrence is
        // found again rather than reported as missing.
        QTest::newRow("the only one, selected again") << "abc" << "b" << "" << 1 << 1 << 1 << 1;
        QTest::newRow("match at the very end") << "xxab" << "ab" << "" << 1 << 0 << 2 << 2;
        QTest::newRow("case differs") << "abc" << "Abc" << "" << 0 << 0 << -1 << 0;
        QTest::newRow("cyrillic case differs") << "привет" << "Привет" << "" << 0 << 0 << -1 << 0;
        QTest::newRow("cyrillic exact") << "да, привет" << "привет" << "" << 0 << 0 << 4 << 6;
        QTest::newRow("line break counts two") << "a\r\nb" << "b" << "" << 0 << 0 << 3 << 1;
        QTest::newRow("empty search") << "abc" << "" << "" << 0 << 0 << -1 << 0;
        QTest::newRow("empty text") << "" << "a" << "" << 0 << 0 << -1 << 0;
        QTest::newRow("search longer than text") << "ab" << "abc" << "" << 0 << 0 << -1 << 0;
        QTest::newRow("case ignored") << "abc ABC" << "ABC" << "c" << 0 << 0 << 0 << 3;
        QTest::newRow("cyrillic case ignored") << "да, ПРИВЕТ" << "привет" << "c" << 0 << 0 << 4 << 6;
        // Ё lies outside the range А to Я in Unicode, so folding that handles only that range
        // would miss this pair.
        QTest::newRow("yo case ignored") << "Ёлка" << "ёлка" << "c" << 0 << 0 << 0 << 4;
        QTest::newRow("whole word skips a part") << "carpet car" << "car" << "w" << 0 << 0 << 7 << 3;
        QTest::newRow("whole cyrillic word") << "сторона сто сторож" << "сто" << "w" << 0 << 0 << 8 << 3;
        QTest::newRow("cyrillic part is no word") << "столица" << "сто" << "w" << 0 << 0 << -1 << 0;
        QTest::newRow("word beside punctuation") << "(кот), котёнок" << "кот" << "w" << 0 << 0 << 1 << 3;
        // Searching from 2 meets "кот" at 4, which is only the beginning of a longer word; the
        // search then wraps and takes the word at 0.
        QTest::newRow("whole word, case ignored") << "Кот котёнок" << "КОТ" << "wc" << 2 << 0 << 0 << 3;
        // An upward search takes matches before the start of the selection, not before its end, or
        // the selected match at 4 would be found again.
        QTest::newRow("up from the selection") << "abcabc" << "b" << "u" << 4 << 1 << 1 << 1;
        QTest::newRow("up wraps to the last") << "abcabc" << "b" << "u" << 1 << 1 << 4 << 1;
        QTest::newRow("up from the caret") << "abcabc" << "b" << "u" << 3 << 0 << 1 << 1;
        QTest::newRow("up, none") << "abc" << "x" << "u" << 3 << 0 << -1 << 0;
        QTest::newRow("expression") << "a1 b22 c333" << "[0-9]{2,}" << "r" << 0 << 0 << 4 << 2;
        QTest::newRow("expression, cyrillic class") << "Дом 12" << "[а-я]+" << "r" << 0 << 0 << 1 << 2;
        QTest::newRow("expression, case differs") << "ДОМ" << "дом" << "r" << 0 << 0 << -1 << 0;
        QTest::newRow("expression, case ignored") << "ДОМ" << "дом" << "rc" << 0 << 0 << 0 << 3;
        // From 1 on, the first "c.t" is the end of "concat" at 7, which fails the whole-word test,
        // so "cut" at 11 is the match.
        QTest::newRow("expression, whole word") << "cat concat cut" << "c.t" << "rw" << 1 << 0 << 11 << 3;
        QTest::newRow("expression, up") << "a1 a2 a3" << "a[0-9]" << "ru" << 8 << 0 << 6 << 2;
        // The anchor matches after a line break as well as at the start of the text: the "a" at 1
        // follows "x", so the one at 4, past CR LF, is expected.
        QTest::newRow("expression at a line start") << "xa\r\nab" << "^a" << "r" << 0 << 0 << 4 << 1;
        // "x*" matches nothing at 0, where the caret already stands. The search has to step to 1,
        // or repeated searching would stay on the spot.
        QTest::newRow("expression, empty match moves on") << "ab" << "x*" << "r" << 0 << 0 << 1 << 0;
        QTest::newRow("expression, none") << "abc" << "[0-9]" << "r" << 0 << 0 << -1 << 0;
    }
    void findSelectsTheNextMatchByTheOptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, options);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, expectedStart);
        QFETCH(int, expectedLength);
        Memo memo;
        memo.document().replaceAll(text);
        memo.setSelStart(selStart);
        memo.setSelLength(selLength);
        const DocumentSearch documentSearch(memo, search, optionsFrom(options));
        // The search takes and returns Scintilla's document positions, while the table uses the
        // memo's own units. The selection is therefore read through Scintilla here, and the match
        // is selected below and read back through selStart and selLength.
        const auto match = documentSearch.next(memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                               memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        if (expectedStart < 0) {
            QVERIFY(!match);
            return;
        }
        QVERIFY(match);
        memo.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(match->start),
                           static_cast<long>(match->end));
        QCOMPARE(memo.selStart(), qint64(expectedStart));
        QCOMPARE(memo.selLength(), qint64(expectedLength));
    }

    // A line of a megabyte, as a minified page or an inline image has: the
    // expression search ends without a match instead of running out of stack.
    void expressionOnAVeryLongLine_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("a run and a missing end") << "a+b";
        QTest::newRow("anything then a missing end") << ".*b";
        // A run of "a" can be split between the two alternatives in a huge number of ways, which
        // is the hard case for a matcher that backtracks.
        QTest::newRow("nested repeats") << "(a|aa)*c";
    }
    void expressionOnAVeryLongLine()
    {
        QFETCH(QString, pattern);
        Memo memo;
        // The long line holds 1,048,576 letters between two short ones. The text has no "b" and no
        // "c", so none of the patterns can match.
        memo.document().replaceAll(QStringLiteral("x\r\n") + QString(1 << 20, u'a') + QStringLiteral("\r\nend"));
        // Cleared after filling the memo, so that the last check shows whether replaceAll touched
        // the document.
        memo.document().setModifiedMark(false);
        SearchOptions options = optionsFrom(QStringLiteral("r"));
        QVERIFY(!DocumentSearch(memo, pattern, options).next(0, 0));
        // Upwards from position 0 nothing lies before the caret, so the search must wrap to cover
        // the long line.
        options.down = false;
        QVERIFY(!DocumentSearch(memo, pattern, options).next(0, 0));
        SearchRequests::replaceAll(memo, pattern, QStringLiteral("z"), options);
        QVERIFY(!memo.document().modifiedMark());
    }

    void badExpressionSaysWhatIsWrong_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("reason");
        QTest::newRow("open group") << "(a" << "круглые скобки ( ) не парные";
        QTest::newRow("open set") << "[a" << "квадратная скобка [ не закрыта";
        QTest::newRow("nothing to repeat") << "*a" << "знаку повтора * + ? { нечего повторять";
        QTest::newRow("reversed range") << "[z-a]" << "неверный диапазон символов в [ ]";
    }
    void badExpressionSaysWhatIsWrong()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, reason);
        Memo memo;
        memo.document().replaceAll(QStringLiteral("abc"));
        try {
            // Constructing the search is enough to raise the failure; next is not called, so a bad
            // pattern is reported before anything is searched.
            DocumentSearch(memo, pattern, optionsFrom(QStringLiteral("r")));
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Регулярное выражение %1 записано с ошибкой: %2").arg(pattern, reason));
        }
        // The same text as plain search is no expression at all.
        QVERIFY(!DocumentSearch(memo, pattern, optionsFrom(QString())).next(0, 0));
    }

    void expressionReplacementTakesGroups_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // Group 0 is the whole match "ab", 1 is "a" and 2 is "b", so the text \2-\1 (\0) becomes
        // b-a (ab).
        QTest::newRow("groups and the match") << "\\2-\\1 (\\0)" << "b-a (ab)";
        QTest::newRow("escapes") << "x\\ty\\r\\n\\\\" << "x\ty\r\n\\";
        // Both the backslash before an unknown letter and a single one at the very end are kept as
        // they are.
        QTest::newRow("unknown escape stays") << "\\q\\" << "\\q\\";
        QTest::newRow("plain text") << "тег" << "тег";
    }
    void expressionReplacementTakesGroups()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // The index in this array is the group number, with the whole match first.
        const QByteArray groups[] = {"ab", "a", "b"};
        // expandReplacement works on UTF-8 bytes and asks the callback for a group's text. The
        // bound keeps a number above 2 from reading past the array and gives an empty group
        // instead.
        const QByteArray got = expandReplacement(replacement.toUtf8(), [&](int group) {
            return group < 3 ? groups[group] : QByteArray();
        });
        QCOMPARE(QString::fromUtf8(got), expected);
    }

    // With any option but the exact search, every match the text holds is
    // replaced once, left to right, as one undoable change.
    void replaceAllByTheOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("case ignored") << "Привет, ПРИВЕТ, привет" << "привет" << "мир" << "c" << "мир, мир, мир" << 13;
        QTest::newRow("whole words only") << "кот котёнок кот" << "кот" << "пёс" << "w" << "пёс котёнок пёс" << 15;
        // The match at 2 gives "aAb", which holds "Ab", a new match when case is ignored. It
        // stays, because text that a replacement has formed is not searched again here.
        QTest::newRow("case ignored, no new passes") << "aAab" << "ab" << "b" << "c" << "aAb" << 3;
        // The caret belongs after the last replacement, not at the end of the text: the first tag
        // takes 13 units, "x</b> " 6 and the second tag 13, together 32.
        QTest::newRow("expression with groups") << "<b>x</b> <i>y</i>" << "<([a-z])>" << "<\\1 class=\"k\">" << "r"
                                                << "<b class=\"k\">x</b> <i class=\"k\">y</i>" << 32;
        // The empty matches lie before "a", before "b" and at the end of the text, so three dashes
        // are inserted.
        QTest::newRow("expression, empty matches") << "ab" << "x*" << "-" << "r" << "-a-b-" << 5;
        QTest::newRow("expression, every line start") << "a\r\nb" << "^" << "> " << "r" << "> a\r\n> b" << 7;
        QTest::newRow("expression holding its match ends") << "aa" << "a" << "\\0\\0" << "r" << "aaaa" << 4;
    }
    void replaceAllByTheOptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        Memo memo;
        memo.document().replaceAll(text);
        // Filling the memo must not count as the change that the modified mark is checked for
        // below.
        memo.document().setModifiedMark(false);
        SearchRequests::replaceAll(memo, search, replacement, optionsFrom(options));
        QCOMPARE(memo.documentText(), expected);
        QCOMPARE(memo.selStart(), qint64(caret));
        QVERIFY(memo.document().modifiedMark());
        // A single undo has to bring back the whole text, which fails if the replacements are
        // separate undo steps.
        memo.undoLast();
        QCOMPARE(memo.documentText(), text);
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
        // Removing the inner "ab" of "aabbx" joins the outer letters to "abx"; removing that one
        // too leaves "x" with the caret at 0.
        QTest::newRow("deletion joins a new occurrence") << "aabbx" << "ab" << "" << "x" << 0;
        QTest::newRow("longer replacement") << "<b>x<b>" << "<b>" << "<strong>" << "<strong>x<strong>" << 17;
        // Repeated passes would have no end here, so each occurrence of the original text is
        // replaced once and the inserted text is left alone.
        QTest::newRow("replacement containing search, each once") << "a" << "a" << "aa" << "aa" << 2;
        QTest::newRow("containing search, left to right") << "abab" << "ab" << "xab" << "xabxab" << 6;
        QTest::newRow("replacement equal to search") << "aXa" << "a" << "a" << "aXa" << 3;
        QTest::newRow("line breaks") << "a\r\nb\r\n" << "\r\n" << "\n" << "a\nb\n" << 4;
        // The emoji takes two UTF-16 units and must be replaced as a whole; the caret 4 counts
        // units of the new text.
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
        // Holds for the row with equal search and replacement too: its text stays the same, yet
        // the replacements are counted.
        QVERIFY(result.replacements > 0);
        QVERIFY(!result.stoppedAtCapacity);
    }

    void replaceAllWithoutOccurrenceChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::newRow("absent") << "abc" << "x";
        QTest::newRow("case differs") << "abc" << "B";
        // An empty search counts as no occurrence, although QString::indexOf would find it at 0.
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
        // 255 texts are tried with 14 searches, the empty one being skipped, and up to 15
        // replacements each.
        const QStringList texts = wordsOver(QStringLiteral("ab"), 7);
        const QStringList pieces = wordsOver(QStringLiteral("ab"), 3);
        for (const QString &search : pieces) {
            if (search.isEmpty())
                continue;
            for (const QString &replacement : pieces) {
                // Each pass would leave a new occurrence behind, so repeatedPasses would not
                // return.
                if (replacement.contains(search))
                    continue;
                for (const QString &text : texts) {
                    qsizetype caret;
                    const QString expected = repeatedPasses(text, search, replacement, &caret);
                    const auto result = replaceAll(text, search, replacement, Unlimited);
                    // Without a replacement the text in the result is not relied on; the caller
                    // keeps its own.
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
        // The text grows by two letters a pass: "aab", "abbaa", "bbaabaa", "bbabbaaaa". The last
        // has 9 bytes, and another pass would make 11, above 10.
        QTest::newRow("endless growth") << "aab" << "ab" << "bbaa" << qint64(10) << "bbabbaaaa";
        QTest::newRow("containing search") << "aaaa" << "a" << "aa" << qint64(6) << "aaaaaa";
        // The capacity counts UTF-8 bytes: the text starts at 4, the first replacement makes 6,
        // and a second would make 8.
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
        // The text has 6 bytes, already above the capacity of 1, and still has 3 at the end.
        // Replacements that make it shorter go on regardless.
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
        // Checked before the table is indexed, since the rows below reach up to 19.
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
        // The set drops duplicates, so two rows with the same item name would make it smaller than
        // the table.
        QCOMPARE(names.size(), qsizetype(tagTable().size()));
    }
};

QTEST_MAIN(TextSearchTest)
#include "test_text_search.moc"
