// Times the whole way from a table file to a page file (open, page bytes,
// file) for 1,000,000 records of five fields in a dBASE file, an SQLite
// database, a Paradox table and a CSV file (written by sqlite3 -csv -header
// from the database), beside the sqlite3 program writing the same rows as
// HTML to a file, with the peak memory of each process; with an order of two
// fields too, beside sqlite3 writing the rows in that order, and the window's
// way (the whole page in memory, then the file) with the memory it keeps once
// the command is over. Each process is timed in processor time (user +
// system, which a busy machine stretches less than elapsed time) and in
// elapsed time; ratios are of processor time. Every figure is the median of
// several runs taken in turn, so that a busy machine weighs on all of them
// alike.
// Arguments: [records] [all|dbf|sqlite|paradox|csv] [runs] [folder to make the files in and keep]
#include "bench_support.h"
#include "pages/table_page_stream.h"
#include "text/text_list_file.h"
#include "text/windows1251_buffer.h"
#include "tables/table_source.h"
#include "platform/freed_memory.h"
#include <QCoreApplication>
#include <QDir>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../tests/support/paradox_table_writer.h"

namespace {
int recordCount = 1000000; // or the first argument
QByteArray only;           // a second argument times one kind alone: dbf, sqlite, paradox or csv

struct Row {
    int id;
    QByteArray name;
    double amount;
    QDate day;
    bool flag;
};

Row rowAt(int i)
{
    return {i + 1, QByteArray("Name ") + QByteArray::number(i % 9973), (i % 100000) / 100.0,
            QDate(2000, 1, 1).addDays(i % 7300), i % 3 == 0};
}

QByteArray padded(const QByteArray &text, int width, bool left = false)
{
    const QByteArray fill(qMax<qsizetype>(0, width - text.size()), ' ');
    return (left ? fill + text : text + fill).left(width);
}

void writeDbf(const QString &path)
{
    struct Field {
        const char *name;
        char type;
        int length;
        int decimals;
    };
    const Field fields[] = {{"ID", 'N', 8, 0}, {"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2}, {"DAY", 'D', 8, 0},
                            {"FLAG", 'L', 1, 0}};
    const int recordLength = 1 + 8 + 20 + 10 + 8 + 1;
    const int headerLength = 32 + 32 * 5 + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = char(124);
    out[2] = 1;
    out[3] = 1;
    qToLittleEndian<quint32>(recordCount, out.data() + 4);
    qToLittleEndian<quint16>(headerLength, out.data() + 8);
    qToLittleEndian<quint16>(recordLength, out.data() + 10);
    out[29] = char(0xC9);
    for (const Field &field : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(qstrlen(field.name)), field.name);
        descriptor[11] = field.type;
        descriptor[16] = char(field.length);
        descriptor[17] = char(field.decimals);
        out += descriptor;
    }
    out += '\r';
    out.reserve(out.size() + qsizetype(recordCount) * recordLength + 1);
    for (int i = 0; i < recordCount; ++i) {
        const Row row = rowAt(i);
        out += ' ';
        out += padded(QByteArray::number(row.id), 8, true);
        out += padded(row.name, 20);
        out += padded(QByteArray::number(row.amount, 'f', 2), 10, true);
        out += row.day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        out += row.flag ? 'T' : 'F';
    }
    out += '\x1a';
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(out);
}

void writeSqlite(const QString &path)
{
    QFile::remove(path); // a table left by an earlier run would make every insert a transaction
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "create table t (id integer, name text, amount real, day date, flag boolean); begin",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "insert into t values (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < recordCount; ++i) {
        const Row row = rowAt(i);
        const QByteArray day = row.day.toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(insert, 1, row.id);
        sqlite3_bind_text(insert, 2, row.name.constData(), int(row.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, row.amount);
        sqlite3_bind_text(insert, 4, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, row.flag);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void writeParadox(const QString &path)
{
    using namespace ParadoxWrite;
    writeLargeParadoxTable(path, 1251,
                           {{"Id", Long, 4}, {"Name", Alpha, 20}, {"Amount", Number, 8}, {"Day", Date, 4}, {"Flag", Logical, 1}},
                           recordCount, [](int i, char *record) {
                               const Row row = rowAt(i);
                               putLong(record, row.id);
                               std::memcpy(record + 4, row.name.constData(), size_t(qMin<qsizetype>(row.name.size(), 20)));
                               putDouble(record + 24, row.amount);
                               putLong(record + 32, qint32(row.day.toJulianDay() - 1721425));
                               record[36] = char(row.flag ? 0x81 : 0x80);
                           });
}

double seconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e9;
}

struct Run {
    double seconds = 0;
    double processorSeconds = 0;
    double peakMegabytes = 0;
};

// Runs a program to its end with standard output sent to a file (or nowhere);
// the time it took and its peak resident memory.
Run runProgram(const QString &program, const QStringList &arguments, const QString &output = {})
{
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString &argument : arguments) args.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        if (!output.isEmpty()) {
            const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.processorSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("  (%s ended with status %d)\n", qPrintable(program), status);
    return run;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// A line of /proc/self/status in megabytes: VmRSS counts the pages of mapped
// files too (the collation data a locale's ordering touches), RssAnon only
// the program's own memory.
double residentMegabytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The window's way, in a child of its own: the whole page as bytes first,
// then the file; prints the memory still held once the command is over.
int windowPath(const QString &table, const QString &page, const QString &order)
{
    {
        TableSource source;
        source.setTableName(table);
        source.open();
        source.setIndexFieldNames(order);
        {
            Windows1251Buffer bytes;
            writeTablePage(TablePageFields(), source, bytes);
            TextListFile::writeBytes(page, bytes.take());
        }
        returnFreedMemoryToSystem();
        // The table stays open after a generate, as in the window.
        std::printf("%.1f %.1f\n", residentMegabytes("VmRSS"), residentMegabytes("RssAnon"));
    }
    return 0;
}

struct Figures {
    std::vector<double> seconds, processorSeconds, peaks, kept, keptPrivate;
    qint64 bytes = 0;
    void add(const Run &run)
    {
        seconds.push_back(run.seconds);
        processorSeconds.push_back(run.processorSeconds);
        peaks.push_back(run.peakMegabytes);
    }
};

// A line of figures: processor time, its ratio to the reference's, elapsed
// time, peak memory and page size.
void report(const char *what, const Figures &figures, const Figures &reference, const char *referenceName)
{
    const double processor = median(figures.processorSeconds);
    std::printf("%-34s %6.2f s cpu %5.2fx %-7s %6.2f s elapsed  peak %7.1f MB  page %6.1f MB", what, processor,
                processor / median(reference.processorSeconds), referenceName, median(figures.seconds),
                median(figures.peaks), figures.bytes / 1048576.0);
    if (!figures.kept.empty())
        std::printf("  kept %5.1f MB (own %5.1f MB)", median(figures.kept), median(figures.keptPrivate));
    std::printf("\n");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--window-path")
        return windowPath(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    if (argc > 1) recordCount = QByteArray(argv[1]).toInt();
    if (argc > 2 && QByteArray(argv[2]) != "all") only = argv[2];
    const int runs = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 5;
    auto wanted = [](const char *kind) { return only.isEmpty() || only == kind; };
    QTemporaryDir temporary;
    const QDir dir(argc > 4 ? QString::fromLocal8Bit(argv[4]) : temporary.path());
    const QString dbf = dir.filePath(QStringLiteral("t.dbf"));
    const QString sqlite = dir.filePath(QStringLiteral("t.sqlite"));
    const QString paradox = dir.filePath(QStringLiteral("t.db"));
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const double dbfSeconds = seconds([&] { writeDbf(dbf); });
    const double sqliteSeconds = seconds([&] { writeSqlite(sqlite); });
    const double paradoxSeconds = seconds([&] { writeParadox(paradox); });
    const double csvSeconds = seconds([&] {
        runProgram(QStringLiteral("sqlite3"),
                   {QStringLiteral("-csv"), QStringLiteral("-header"), sqlite, QStringLiteral("select * from t")}, csv);
    });
    std::printf("making %d records: dBASE %.2f s, SQLite %.2f s, Paradox %.2f s, CSV (from SQLite) %.2f s\n",
                recordCount, dbfSeconds, sqliteSeconds, paradoxSeconds, csvSeconds);

    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tagloom-gen");
    const QString self = QCoreApplication::applicationFilePath();
    const QString order = QStringLiteral("NAME;ID");

    struct Kind {
        const char *name;
        QString path;
        Figures cli, ordered, window, orderedWindow;
    };
    std::vector<Kind> kinds;
    for (const Kind &kind : {Kind{"dbf", dbf, {}, {}, {}, {}}, Kind{"sqlite", sqlite, {}, {}, {}, {}},
                             Kind{"paradox", paradox, {}, {}, {}, {}}, Kind{"csv", csv, {}, {}, {}, {}}})
        if (wanted(kind.name)) kinds.push_back(kind);

    Figures reference, orderedReference;
    const QString referencePage = dir.filePath(QStringLiteral("sqlite3.html"));
    for (int run = 0; run < runs; ++run) {
        reference.add(runProgram(QStringLiteral("sqlite3"),
                                 {QStringLiteral("-html"), sqlite, QStringLiteral("select * from t")}, referencePage));
        reference.bytes = fileSize(referencePage);
        orderedReference.add(runProgram(
            QStringLiteral("sqlite3"), {QStringLiteral("-html"), sqlite, QStringLiteral("select * from t order by name, id")},
            referencePage));
        orderedReference.bytes = fileSize(referencePage);
        for (Kind &kind : kinds) {
            auto cli = [&](Figures &figures, const QStringList &extra) {
                QFile::remove(page);
                figures.add(runProgram(generator, QStringList{QStringLiteral("table"), kind.path} + extra
                                                      + QStringList{QStringLiteral("-o"), page}));
                figures.bytes = fileSize(page);
            };
            cli(kind.cli, {});
            cli(kind.ordered, {QStringLiteral("--order"), order});
            auto window = [&](Figures &figures, const QString &windowOrder) {
                QFile::remove(page);
                figures.add(runProgram(self, {QStringLiteral("--window-path"), kind.path, page, windowOrder}, kept));
                figures.bytes = fileSize(page);
                QFile report(kept);
                report.open(QIODevice::ReadOnly);
                const QList<QByteArray> resident = report.readAll().trimmed().split(' ');
                figures.kept.push_back(resident.value(0).toDouble());
                figures.keptPrivate.push_back(resident.value(1).toDouble());
            };
            window(kind.window, QString());
            window(kind.orderedWindow, order);
        }
    }

    std::printf("medians of %d runs; x: processor time against sqlite3 -html (plain) or sqlite3 -html with "
                "order by name, id (ordered)\n",
                runs);
    report("sqlite3 -html > file", reference, reference, "plain");
    report("  order by name, id", orderedReference, orderedReference, "ordered");
    for (const Kind &kind : kinds) {
        const QString name = QLatin1String(kind.name);
        report(qPrintable(QStringLiteral("tagloom-gen table (%1)").arg(name)), kind.cli, reference, "plain");
        report(qPrintable(QStringLiteral("  --order %1 (%2)").arg(order, name)), kind.ordered, orderedReference,
               "ordered");
        std::printf("%-34s %6.1f MB allowed (32 MB + 40 B a record)\n", "", 32 + 40.0 * recordCount / 1048576.0);
        report(qPrintable(QStringLiteral("window's path (%1)").arg(name)), kind.window, reference, "plain");
        report(qPrintable(QStringLiteral("  ordered %1 (%2)").arg(order, name)), kind.orderedWindow, orderedReference,
               "ordered");
    }
    return 0;
}
