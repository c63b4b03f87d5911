// Find and replace on a 50 MB page with Cyrillic text: one find request for a
// text that stands only at the page's end (every byte before it searched), for
// each option, beside the same search in a QString copy of the whole text; and
// replace-all with options over every line. Elapsed times, medians of the rounds.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_find [rounds]
#include "bench_support.h"
#include "editor/document_search.h"
#include "editor/memo.h"
#include "editor/search_requests.h"
#include "text/text_codec.h"
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The flags go in the order match case, whole word, regular expression, so options(true, false,
// true) is a case-sensitive expression.
SearchOptions options(bool matchCase, bool wholeWord, bool regularExpression)
{
    SearchOptions result;
    result.matchCase = matchCase;
    result.wholeWord = wholeWord;
    result.regularExpression = regularExpression;
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    // Must run before QApplication is constructed, since Qt picks its platform plugin there. A
    // variable that is set but empty counts as not set.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    // The size asked for counts windows-1251 bytes. Cyrillic letters take one byte there and two
    // in UTF-8, so the size printed below can exceed 50 MB.
    const QByteArray page = storedToUtf8(makeWindows1251Page(50 * 1000 * 1000), TextEncoding::Windows1251)
        + QByteArray("<P>Последняя строка</P>\r\n");
    Memo memo;
    memo.document().replaceAll(page);
    std::printf("page: %.1f MB, %d lines, medians of %d rounds\n", page.size() / 1e6,
                memo.lineCountForBox(), rounds);

    struct Case {
        const char *name;
        QString search;
        SearchOptions options;
    };
    // The lower-case search matches the capitalised word on the last line only because case is
    // ignored, and the expression matches it as "Послед" followed by "няя". The last two cases
    // have no match to stop at.
    const Case cases[] = {
        {"exact", QStringLiteral("Последняя"), options(true, false, false)},
        {"case ignored", QStringLiteral("последняя"), options(false, false, false)},
        {"whole word", QStringLiteral("Последняя"), options(true, true, false)},
        {"regular expression", QStringLiteral("Послед[а-я]+"), options(true, false, true)},
        {"not found, exact", QStringLiteral("Нет такого"), options(true, false, false)},
        {"not found, expression", QStringLiteral("Нет [а-я]+"), options(true, false, true)},
    };
    for (const Case &c : cases) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            // Done outside the timed work, so putting the caret back at the start costs the figure
            // nothing.
            memo.setSelStart(0);
            times.push_back(elapsedMs([&] {
                // Built inside the timed work, so whatever the constructor does for a text or an
                // expression counts towards the find.
                const DocumentSearch search(memo, c.search, c.options);
                (void)search.next(0, 0);
            }));
        }
        std::printf("find, %-22s %9.1f ms\n", c.name, median(times));
    }
    {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(elapsedMs([&] {
                // The copy is made afresh in each round and timed together with indexOf, so this
                // figure is the price of both. The search is case-sensitive, which makes the
                // "exact" row the one to compare it with.
                const QString text = memo.documentText();
                (void)text.indexOf(QStringLiteral("Последняя"), 0, Qt::CaseSensitive);
            }));
        std::printf("find in a QString copy of the text %9.1f ms\n", median(times));
    }

    struct Replace {
        const char *name;
        QString search;
        QString replacement;
        SearchOptions options;
    };
    // The doubled backslashes reach the search as \2, \1, which name the two groups in swapped
    // order: "Hello, world" is to become "world, Hello".
    const Replace replaces[] = {
        {"exact", QStringLiteral("Hello"), QStringLiteral("Привет"), options(true, false, false)},
        {"case ignored", QStringLiteral("hello"), QStringLiteral("Привет"), options(false, false, false)},
        {"whole word", QStringLiteral("Hello"), QStringLiteral("Привет"), options(true, true, false)},
        {"regular expression", QStringLiteral("(Hello), (world)"), QStringLiteral("\\2, \\1"), options(true, false, true)},
    };
    for (const Replace &r : replaces) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            times.push_back(elapsedMs([&] { SearchRequests::replaceAll(memo, r.search, r.replacement, r.options); }));
            // Untimed, and needed between rounds: after "exact" has turned each "Hello" into
            // "Привет", another round would have nothing left to replace. It relies on one undo
            // taking back the whole replacement, and the next case in the table needs the restored
            // text too.
            memo.undoLast();
        }
        std::printf("replace all, %-22s %9.1f ms\n", r.name, median(times));
    }
    return 0;
}
