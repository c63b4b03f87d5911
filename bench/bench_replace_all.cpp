// Replace-all on a 50 MB text holding one million occurrences, beside
// sed 's/X/Y/g' on the same file.
#include "editor/memo.h"
#include "editor/search_requests.h"
#include "editor/text_search.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr qsizetype TextBytes = 50 * 1000 * 1000;
constexpr qsizetype Occurrences = 1000 * 1000;

QByteArray sampleText()
{
    // Lines of 50 characters and CR LF, one X in each.
    const QByteArray line = QByteArrayLiteral("<td class=\"cell\">lorem ipsum X dolor sit</td>   \r\n");
    const qsizetype lines = Occurrences;
    QByteArray text;
    text.reserve(line.size() * lines);
    for (qsizetype i = 0; i < lines; ++i)
        text += line;
    Q_ASSERT(text.count('X') == Occurrences);
    return text;
}

double seconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e9; }
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray bytes = sampleText();
    const QString input = dir.filePath(QStringLiteral("in.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
            return 1;
        }
    }
    std::printf("text: %.1f MB, %lld occurrences of X\n", bytes.size() / 1e6, static_cast<long long>(bytes.count('X')));

    QProcess sed;
    sed.setStandardOutputFile(dir.filePath(QStringLiteral("sed.txt")));
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"), {QStringLiteral("s/X/Y/g"), input});
    sed.waitForFinished(-1);
    const double sedTime = seconds(timer);
    QFile sedOut(dir.filePath(QStringLiteral("sed.txt")));
    sedOut.open(QIODevice::ReadOnly);
    const QByteArray expected = sedOut.readAll();

    timer.restart();
    QByteArray utf8(bytes.constData(), bytes.size()); // the copy a request makes of the editor's text
    const auto result = TextSearch::replaceAllUtf8(utf8, "X", "Y", Memo::Capacity);
    const double logicTime = seconds(timer);

    Memo memo;
    memo.replaceAllTextUtf8(bytes);
    timer.restart();
    SearchRequests::replaceAll(memo, QStringLiteral("X"), QStringLiteral("Y"));
    const double requestTime = seconds(timer);

    // For comparison: the editor taking a whole new text of this size.
    timer.restart();
    memo.replaceAllTextUtf8(utf8);
    const double setTextTime = seconds(timer);

    const bool same = utf8 == expected && result.replacements == Occurrences && memo.utf8View() == QByteArrayView(expected);
    std::printf("sed 's/X/Y/g' (file in, file out):        %.3f s\n", sedTime);
    std::printf("replace-all pass (copy of the text):      %.3f s  (%.2fx sed)\n", logicTime, logicTime / sedTime);
    std::printf("replace request on the editor:            %.3f s  (%.2fx sed)\n", requestTime, requestTime / sedTime);
    std::printf("the editor alone taking a 50 MB text:      %.3f s\n", setTextTime);
    std::printf("results identical to sed: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
