// What one key, a paste, a Backspace, an arrow, Page Down and a wheel notch
// cost at the top, in the middle and at the end of big pages, in the main
// window with highlighting and line numbers on. Each action is timed from the
// event to the editor painted (a synchronous repaint), in the main thread's
// processor time (CLOCK_THREAD_CPUTIME_ID) and in wall time; the medians of
// the rounds are printed beside the reference: another editor measured on
// this machine at 7-14 ms an action at every size (constant, not run here).
// Beside each page, a bare QsciScintilla with the editing component's own
// settings (every change reported, its own description for assistive tools)
// takes a key and an arrow at the end of the same text: what the editor cost
// before it took changes as they are announced.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_typing [megabytes...] [--rounds N] [--only ACTION]
#include "bench_support.h"
#include "editor/memo.h"
#include "platform/seams.h"
#include "shell/main_window.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ctime>
#include <vector>

namespace {
constexpr double ReferenceLow = 7, ReferenceHigh = 14; // ms an action, at every size
constexpr double TargetCpu = 16;                       // ms of the main thread
constexpr double Frame = 1000.0 / 60;                  // ms

// The main thread's processor time, user and system: what getrusage's
// RUSAGE_THREAD counts, read from the clock that is not rounded to the
// scheduler's tick (4 ms here).
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost {
    double cpu = 0;
    double wall = 0;
};

// The shown part painted and the text before it styled: after a change far
// before the shown part, or a jump past the styled text, the editor styles the
// text up to the shown part in the background, a slice of at most 20 ms at a
// time; an action taken meanwhile waits for at most one slice.
void settle(QsciScintilla &memo)
{
    using B = QsciScintillaBase;
    QApplication::processEvents();
    const long lastShown = memo.SendScintilla(B::SCI_GETFIRSTVISIBLELINE) + memo.SendScintilla(B::SCI_LINESONSCREEN) + 1;
    memo.SendScintilla(B::SCI_COLOURISE, 0UL, memo.SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastShown)));
    memo.viewport()->repaint();
}

// The action's events handled and the editor painted.
Cost measure(QsciScintilla &memo, const std::function<void()> &action)
{
    QElapsedTimer timer;
    const double before = threadCpuMs();
    timer.start();
    action();
    QApplication::processEvents();
    memo.viewport()->repaint();
    return {threadCpuMs() - before, timer.nsecsElapsed() / 1e6};
}

void key(QWidget &memo, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(&memo, &press);
    QApplication::sendEvent(&memo, &release);
}

void wheelNotch(Memo &memo, bool down)
{
    const QPointF at(memo.viewport()->width() / 2.0, memo.viewport()->height() / 2.0);
    QWheelEvent wheel(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.viewport(), &wheel);
}

struct Action {
    const char *name;
    std::function<void(Memo &, bool atEnd)> run;
};

const std::vector<Action> &actions()
{
    static const std::vector<Action> all = {
        {"key", [](Memo &m, bool) { key(m, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }},
        {"paste", [](Memo &m, bool) { key(m, Qt::Key_V, Qt::ControlModifier); }},
        {"Backspace", [](Memo &m, bool) { key(m, Qt::Key_Backspace); }},
        {"arrow", [](Memo &m, bool atEnd) { key(m, atEnd ? Qt::Key_Left : Qt::Key_Right); }},
        {"Page Down", [](Memo &m, bool) { key(m, Qt::Key_PageDown); }},
        // Up at the end, where there is nothing below to scroll to.
        {"wheel notch", [](Memo &m, bool atEnd) { wheelNotch(m, !atEnd); }},
    };
    return all;
}

// A key and an arrow at the end of the text in a bare editor, medians of the rounds.
std::pair<Cost, Cost> bareEditorAtEnd(const QByteArray &utf8, int rounds)
{
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(900, 600);
    bare.setMarginLineNumbers(0, true);
    bare.setMarginWidth(0, QStringLiteral("99999999"));
    bare.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    bare.show();
    bare.setFocus();
    std::vector<double> keyCpu, keyWall, arrowCpu, arrowWall;
    for (int round = 0; round < rounds; ++round) {
        bare.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        settle(bare);
        const Cost typed = measure(bare, [&] { key(bare, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); });
        const Cost moved = measure(bare, [&] { key(bare, Qt::Key_Left); });
        keyCpu.push_back(typed.cpu), keyWall.push_back(typed.wall);
        arrowCpu.push_back(moved.cpu), arrowWall.push_back(moved.wall);
    }
    return {{median(keyCpu), median(keyWall)}, {median(arrowCpu), median(arrowWall)}};
}

struct Place {
    const char *name;
    double fraction;
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::vector<qint64> sizes;
    int rounds = 5;
    QByteArray only; // one action alone, for a profile
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            sizes.push_back(QByteArray(argv[i]).toLongLong());
    }
    if (sizes.empty())
        sizes = {1, 5, 20, 50};

    QTemporaryDir dir;
    Seams fixed = seams();
    fixed.settingsFolder = dir.path();
    fixed.recoveryFolder = dir.filePath(QStringLiteral("recovery"));
    installSeams(fixed);
    QApplication::clipboard()->setText(QStringLiteral("<B>\u043f\u0440\u0438\u043c\u0435\u0440</B>"));

    TForm1 form;
    form.resize(1000, 700);
    form.show();
    Memo &memo = *form.Memo1;
    memo.setHtmlHighlighting(true);
    memo.setLineNumbers(true);
    memo.setFocus();

    std::printf("main thread's processor time from the event to the editor painted, medians of %d rounds;\n"
                "target: at most %.0f ms of processor time and within one frame (%.1f ms); reference: %.0f-%.0f ms\n\n",
                rounds, TargetCpu, Frame, ReferenceLow, ReferenceHigh);
    std::printf("%-6s %-7s %-12s %10s %10s %12s\n", "page", "where", "action", "cpu ms", "wall ms", "reference");
    const Place places[] = {{"top", 0}, {"middle", 0.5}, {"end", 1}};
    int cpuMisses = 0, frameMisses = 0;
    for (const qint64 megabytes : sizes) {
        const QString path = dir.filePath(QStringLiteral("page-%1.html").arg(megabytes));
        TextListFile::writeBytes(path, makeWindows1251Page(megabytes * 1024 * 1024));
        memo.document().load(path);
        {
            const auto [typed, moved] = bareEditorAtEnd(memo.utf8View().toByteArray(), std::min(rounds, 3));
            std::printf("%3lld MB end     key          %10.2f %10.2f   bare QsciScintilla with its own settings\n",
                        static_cast<long long>(megabytes), typed.cpu, typed.wall);
            std::printf("%3lld MB end     arrow        %10.2f %10.2f   bare QsciScintilla with its own settings\n",
                        static_cast<long long>(megabytes), moved.cpu, moved.wall);
        }
        settle(memo);
        const double beforeStyling = threadCpuMs();
        memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        std::printf("%3lld MB: styling the whole page, in the background after a jump: %.0f ms\n",
                    static_cast<long long>(megabytes), threadCpuMs() - beforeStyling);
        for (const Place &place : places) {
            for (const Action &action : actions()) {
                if (!only.isEmpty() && only != action.name)
                    continue;
                std::vector<double> cpu, wall;
                for (int round = 0; round < rounds; ++round) {
                    memo.setSelStart(qint64(memo.characterCount() * place.fraction));
                    memo.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
                    settle(memo);
                    const Cost cost = measure(memo, [&] { action.run(memo, place.fraction == 1); });
                    cpu.push_back(cost.cpu);
                    wall.push_back(cost.wall);
                }
                const double c = median(cpu), w = median(wall);
                cpuMisses += c > TargetCpu;
                frameMisses += w > Frame;
                std::printf("%3lld MB %-7s %-12s %10.2f %10.2f %6.0f-%.0f ms  %s%s\n", static_cast<long long>(megabytes),
                            place.name, action.name, c, w, ReferenceLow, ReferenceHigh,
                            c > TargetCpu ? "processor over target " : "", w > Frame ? "wall over a frame" : "");
                std::fflush(stdout);
            }
        }
        memo.document().setModifiedMark(false);
    }
    // On a machine shared with other work the wall time mostly measures waiting for a processor.
    const size_t cases = sizes.size() * std::size(places) * actions().size();
    std::printf("\n%d of %zu cases over %.0f ms of processor time; %d over a frame of wall time\n", cpuMisses,
                cases, TargetCpu, frameMisses);
    return 0;
}
