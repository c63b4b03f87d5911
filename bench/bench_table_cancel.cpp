// How soon a stop is heard while the table window makes a page, in each step
// of the work: reading a million-record dBASE table (and the same records as
// a Paradox table and a CSV file), sorting it by two text fields (CITY;NAME),
// walking it in that order into the page, the same table ordered by SQLite, a
// view that never ends, and writing a large page to its file. For each step:
// the longest time between two questions to the progress (a click on "Отмена"
// waits at most that long, plus the 20 ms in which the progress window lets
// events through), beside the processor time of this thread in that wait (a
// busy machine stretches the first, not the second), and the time from a stop
// asked in the middle of the step to the table being closed again. The
// endless view gives the memory the process holds when it is stopped.
// Arguments: [records] [folder to make the files in and keep]
#include "pages/table_page.h"
#include "pages/table_page_stream.h"
#include "text/text_list_file.h"
#include "text/windows1251_buffer.h"
#include "tables/table_source.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <utility>
#include <sqlite3.h>
#include <time.h>

#include "../tests/support/paradox_table_writer.h"

namespace {
int recordCount = 1000000;

QByteArray padded(const QByteArray &text, int width)
{
    return (text + QByteArray(qMax<qsizetype>(0, width - text.size()), ' ')).left(width);
}

// Cyrillic names and cities in windows-1251, so that the sort collates real texts.
QByteArray cityAt(int i)
{
    static const QList<QByteArray> cities{"\xcc\xee\xf1\xea\xe2\xe0", "\xd2\xe2\xe5\xf0\xfc", "\xca\xe0\xe7\xe0\xed\xfc",
                                          "\xce\xec\xf1\xea", "\xd2\xee\xec\xf1\xea", "\xca\xf3\xf0\xf1\xea"};
    return cities[i % cities.size()] + ' ' + QByteArray::number(i * 7 % 997);
}

QByteArray nameAt(int i)
{
    return "\xc8\xe2\xe0\xed\xee\xe2 " + QByteArray::number(qint64(i) * 7919 % recordCount);
}

void writeDbf(const QString &path)
{
    const int recordLength = 1 + 20 + 20;
    const int headerLength = 32 + 32 * 2 + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    qToLittleEndian<quint32>(quint32(recordCount), out.data() + 4);
    qToLittleEndian<quint16>(headerLength, out.data() + 8);
    qToLittleEndian<quint16>(recordLength, out.data() + 10);
    out[29] = char(0xC9);
    for (const char *name : {"CITY", "NAME"}) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(qstrlen(name)), name);
        descriptor[11] = 'C';
        descriptor[16] = char(20);
        out += descriptor;
    }
    out += '\r';
    out.reserve(out.size() + qsizetype(recordCount) * recordLength + 1);
    for (int i = 0; i < recordCount; ++i) out += ' ' + padded(cityAt(i), 20) + padded(nameAt(i), 20);
    out += '\x1a';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) qFatal("cannot write %s", qPrintable(path));
}

// The same records in a Paradox table (code page 1251) and in a CSV file (UTF-8).
void writeParadox(const QString &path)
{
    using namespace ParadoxWrite;
    writeLargeParadoxTable(path, 1251, {{"CITY", Alpha, 20}, {"NAME", Alpha, 20}}, recordCount, [](int i, char *record) {
        const QByteArray city = cityAt(i).left(20), name = nameAt(i).left(20);
        std::memcpy(record, city.constData(), size_t(city.size()));
        std::memcpy(record + 20, name.constData(), size_t(name.size()));
    });
}

void writeCsv(const QString &path)
{
    QStringDecoder windows1251("windows-1251");
    QByteArray out = "CITY,NAME\n";
    for (int i = 0; i < recordCount; ++i)
        out += QString(windows1251(cityAt(i) + ',' + nameAt(i) + '\n')).toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) qFatal("cannot write %s", qPrintable(path));
}

void writeSqlite(const QString &path)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "create table people (city text, name text);"
                 "create view endless as with recursive c(x) as (select 1 union all select x + 1 from c) select x from c;"
                 "begin",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "insert into people values (?, ?)", -1, &insert, nullptr);
    QStringDecoder windows1251("windows-1251");
    for (int i = 0; i < recordCount; ++i) {
        const QByteArray city = QString(windows1251(cityAt(i))).toUtf8();
        const QByteArray name = QString(windows1251(nameAt(i))).toUtf8();
        sqlite3_bind_text(insert, 1, city.constData(), int(city.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

qint64 residentBytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

enum class Step { Reading, Sorting, Walking };
const char *stepName(Step step)
{
    switch (step) {
    case Step::Reading: return "reading";
    case Step::Sorting: return "sorting";
    case Step::Walking: return "walking in order";
    }
    return "";
}

double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Follows a read through the questions it asks: which step it is in (a
// question with an unknown total comes from the sort) and the longest wait
// between two questions of each step.
struct Watch {
    QElapsedTimer clock;
    Step step = Step::Reading;
    qint64 stepStarted = 0;
    qint64 lastAsked = 0;
    qint64 longestGap[3] = {0, 0, 0};
    double lastAskedCpu = 0;
    double longestCpuGap[3] = {0, 0, 0};
    std::optional<Step> stopIn;     // stop once this step has run stopAfter ms
    qint64 stopAfter = 300;
    std::optional<qint64> stopAtMs; // or stop this long after the start, whatever the step
    qint64 stopAskedAt = -1;     // when the stop was asked (the click)

    bool ask(qint64, qint64 expected)
    {
        const qint64 now = clock.elapsed();
        const double nowCpu = threadProcessorMs();
        Step current = step;
        if (expected == -1 && step == Step::Reading) current = Step::Sorting;
        if (expected != -1 && step == Step::Sorting) current = Step::Walking;
        if (current != step) {
            step = current;
            stepStarted = now;
        } else {
            qint64 &gap = longestGap[int(step)];
            gap = qMax(gap, now - lastAsked);
            double &cpuGap = longestCpuGap[int(step)];
            cpuGap = qMax(cpuGap, nowCpu - lastAskedCpu);
        }
        lastAsked = now;
        lastAskedCpu = nowCpu;
        if (stopIn && *stopIn == step && now - stepStarted >= stopAfter) {
            // The click fell at stepStarted + stopAfter; it is heard now.
            stopAskedAt = stepStarted + stopAfter;
            return false;
        }
        if (stopAtMs && now >= *stopAtMs) {
            stopAskedAt = *stopAtMs;
            return false;
        }
        return true;
    }
};

// The window's way: the table opened, ordered and walked into a page held in memory.
struct PageRun {
    bool stopped = false;
    qint64 pageBytes = 0;
    double closedAfterStopMs = 0;
};

PageRun makePage(const QString &file, const QString &order, Watch &watch, const QString &innerTable = {})
{
    TableSource table;
    table.setTableName(file);
    table.setInnerTableName(innerTable);
    table.setProgress([&watch](qint64 done, qint64 expected) { return watch.ask(done, expected); });
    PageRun outcome;
    QByteArray page;
    watch.clock.start();
    watch.lastAskedCpu = threadProcessorMs();
    try {
        table.open();
        table.setIndexFieldNames(order);
        Windows1251Buffer out([&page](QByteArrayView chunk) { page.append(chunk); });
        writeTablePage(TablePageFields(), table, out);
        out.flush();
    } catch (const TableReadCancelled &) {
        outcome.stopped = true;
    }
    outcome.pageBytes = page.size();
    table.close();
    if (outcome.stopped) outcome.closedAfterStopMs = double(watch.clock.elapsed() - watch.stopAskedAt);
    return outcome;
}

void report(const char *what, const Watch &watch, const PageRun &outcome, bool bySteps = true)
{
    const auto &wall = watch.longestGap;
    const auto &cpu = watch.longestCpuGap;
    if (bySteps)
        std::printf("%-48s longest wait between questions (cpu): reading %lld ms (%.0f), sorting %lld ms (%.0f), "
                    "walking %lld ms (%.0f)",
                    what, wall[0], cpu[0], wall[1], cpu[1], wall[2], cpu[2]);
    else
        std::printf("%-48s longest wait between questions (cpu): %lld ms (%.0f)", what, std::max({wall[0], wall[1], wall[2]}),
                    std::max({cpu[0], cpu[1], cpu[2]}));
    if (outcome.stopped) std::printf("; stopped %.0f ms after the click", outcome.closedAfterStopMs);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1) recordCount = QByteArray(argv[1]).toInt();
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QDir().mkpath(folder);
    const QString dbf = QDir(folder).filePath(QStringLiteral("people.dbf"));
    const QString db = QDir(folder).filePath(QStringLiteral("people.sqlite"));
    if (!QFile::exists(dbf)) writeDbf(dbf);
    if (!QFile::exists(db)) writeSqlite(db);
    const QString paradox = QDir(folder).filePath(QStringLiteral("people.db"));
    const QString csv = QDir(folder).filePath(QStringLiteral("people.csv"));
    if (!QFile::exists(paradox)) writeParadox(paradox);
    if (!QFile::exists(csv)) writeCsv(csv);
    const QString order = QStringLiteral("CITY;NAME");
    std::printf("%d records\n", recordCount);

    // The kinds ordered through the index of keys. A CSV file announces no
    // count, so its reading and its sort cannot be told apart from outside:
    // it is stopped at moments instead.
    for (const auto &[kind, file] : {std::pair{"dBASE", dbf}, std::pair{"Paradox", paradox}, std::pair{"CSV", csv}}) {
        const bool bySteps = file != csv;
        {
            Watch watch;
            const PageRun outcome = makePage(file, order, watch);
            report(qPrintable(QStringLiteral("%1, CITY;NAME, whole run").arg(QLatin1String(kind))), watch, outcome, bySteps);
            std::printf("%-48s page %lld MB in %.1f s\n", "", outcome.pageBytes >> 20, watch.clock.elapsed() / 1000.0);
        }
        if (!bySteps) {
            for (const qint64 after : {500, 2000, 5000}) {
                Watch stopped;
                stopped.stopAtMs = after;
                const PageRun early = makePage(file, order, stopped);
                report(qPrintable(QStringLiteral("%1, CITY;NAME, stopped at %2 ms").arg(QLatin1String(kind)).arg(after)),
                       stopped, early, false);
            }
            continue;
        }
        for (const Step step : {Step::Reading, Step::Sorting, Step::Walking}) {
            Watch watch;
            watch.stopIn = step;
            const PageRun outcome = makePage(file, order, watch);
            report(qPrintable(QStringLiteral("%1, CITY;NAME, stopped while %2").arg(QLatin1String(kind), QLatin1String(stepName(step)))),
                   watch, outcome);
        }
    }
    {
        // SQLite sorts inside its first step and announces no count: the steps
        // cannot be told apart from outside.
        Watch watch;
        const PageRun outcome = makePage(db, order, watch, QStringLiteral("people"));
        report("SQLite, city;name, whole run", watch, outcome, false);
        std::printf("%-48s page %lld MB in %.1f s\n", "", outcome.pageBytes >> 20, watch.clock.elapsed() / 1000.0);
        for (const qint64 after : {500, 2000, 5000}) {
            Watch stopped;
            stopped.stopAtMs = after;
            const PageRun early = makePage(db, order, stopped, QStringLiteral("people"));
            report(qPrintable(QStringLiteral("SQLite, city;name, stopped at %1 ms").arg(after)), stopped, early, false);
        }
    }
    {
        const qint64 before = residentBytes("VmRSS:");
        Watch watch;
        watch.stopAtMs = 2000;
        const PageRun outcome = makePage(db, QString(), watch, QStringLiteral("endless"));
        report("SQLite view without end, stopped at 2 s", watch, outcome, false);
        std::printf("%-48s page held when stopped %lld MB; resident before %lld MB, peak %lld MB\n", "",
                    outcome.pageBytes >> 20, before >> 20, residentBytes("VmHWM:") >> 20);
    }
    {
        // Writing: the window's pieces of 4 MB, then the commit (its sync).
        const QByteArray page(qsizetype(512) << 20, 'x');
        const QString file = QDir(folder).filePath(QStringLiteral("page.html"));
        QElapsedTimer clock;
        clock.start();
        qint64 longest = 0, last = 0;
        TextListFile::StreamedWrite out(file);
        constexpr qsizetype piece = qsizetype(4) << 20;
        for (qsizetype at = 0; at < page.size(); at += piece) {
            out.append(QByteArrayView(page).sliced(at, qMin(piece, page.size() - at)));
            longest = qMax(longest, clock.elapsed() - last);
            last = clock.elapsed();
        }
        const qint64 beforeCommit = clock.elapsed();
        out.commit();
        std::printf("%-48s longest wait between pieces %lld ms; the sync at the end %lld ms; %.1f s in all\n",
                    "writing a 512 MB page", longest, clock.elapsed() - beforeCommit, clock.elapsed() / 1000.0);
        QFile::remove(file);
    }
    return 0;
}
