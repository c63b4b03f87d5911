// Times a table page from 1,000,000 records of five fields, read through
// Table1 from a dBASE file, an SQLite database and a Paradox table, beside the
// sqlite3 program writing the same rows as HTML. Prints one line per figure.
#include "pages/table_page.h"
#include "tables/table_source.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

extern "C" {
#include <paradox.h>
}

namespace {
int recordCount = 1000000; // or the first argument
QByteArray only;           // a second argument times one kind alone: dbf, sqlite or paradox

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

// pxlib writes the header of an empty table; the data blocks are appended here,
// as pxlib's own writer takes minutes for a million records.
void writeParadox(const QString &path)
{
    pxdoc_t *doc = PX_new();
    const struct {
        const char *name;
        char type;
        int length;
    } columns[] = {{"Id", pxfLong, 4}, {"Name", pxfAlpha, 20}, {"Amount", pxfNumber, 8}, {"Day", pxfDate, 4},
                   {"Flag", pxfLogical, 1}};
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * 5, "bench"));
    for (int i = 0; i < 5; ++i) {
        fields[i].px_fname = PX_strdup(doc, columns[i].name);
        fields[i].px_ftype = columns[i].type;
        fields[i].px_flen = columns[i].length;
        fields[i].px_fdc = 0;
    }
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "w+b");
    PX_create_fp(doc, fields, 5, file, pxfFileTypNonIndexDB);
    PX_set_value(doc, "codepage", 1251);

    const int recordSize = 37;
    const int blockSize = 2048;
    const int perBlock = (blockSize - 6) / recordSize;
    const int blocks = (recordCount + perBlock - 1) / perBlock;
    QByteArray data(qsizetype(blocks) * blockSize, '\0');
    for (int block = 0; block < blocks; ++block) {
        char *at = data.data() + qsizetype(block) * blockSize;
        const int first = block * perBlock;
        const int count = qMin(perBlock, recordCount - first);
        qToLittleEndian<quint16>(block + 1 < blocks ? block + 2 : 0, at);
        qToLittleEndian<quint16>(block, at + 2);
        qToLittleEndian<qint16>(qint16((count - 1) * recordSize), at + 4);
        for (int i = 0; i < count; ++i) {
            const Row row = rowAt(first + i);
            char *record = at + 6 + i * recordSize;
            QByteArray name = row.name;
            PX_put_data_long(doc, record, 4, row.id);
            PX_put_data_alpha(doc, record + 4, 20, name.data());
            PX_put_data_double(doc, record + 24, 8, row.amount);
            PX_put_data_long(doc, record + 32, 4, int(row.day.toJulianDay() - 1721425));
            PX_put_data_byte(doc, record + 36, 1, row.flag ? 1 : 0);
        }
    }
    PX_close(doc);
    PX_delete(doc);
    std::fclose(file);

    QFile table(path);
    table.open(QIODevice::ReadWrite);
    QByteArray header = table.read(2048);
    qToLittleEndian<quint32>(recordCount, header.data() + 6);
    for (int at : {0x0A, 0x0C, 0x10, 0x3A}) qToLittleEndian<quint16>(blocks, header.data() + at);
    qToLittleEndian<quint16>(1, header.data() + 0x0E);
    table.seek(0);
    table.write(header);
    table.write(data);
}

double seconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e9;
}

// The whole page through Table1; also how much of it went to opening the table.
double pageSeconds(const QString &path, qsizetype *lines, double *opening)
{
    return seconds([&] {
        TableSource source;
        *opening = seconds([&] {
            source.setTableName(path);
            source.open();
            source.setIndexFieldNames(QString());
        });
        *lines = tablePageLines(TablePageFields(), source).size();
    });
}

// The same walk with the list of lines sized up front, to show what reserving
// it would save the page builder.
double reservedPageSeconds(const QString &path)
{
    return seconds([&] {
        TableSource source;
        source.setTableName(path);
        source.open();
        const int fields = source.fieldCount();
        QStringList lines;
        lines.reserve(16 + fields + qsizetype(source.recordCount()) * (fields + 2));
        for (source.first(); !source.eof(); source.next()) {
            lines.append(QStringLiteral("<tr>"));
            for (int i = 0; i < fields; ++i) lines.append(TablePageBuilder::cellLine(source.displayText(i)));
            lines.append(QStringLiteral("</tr>"));
        }
    });
}

// pxlib alone: every record fetched, nothing decoded.
double pxlibSeconds(const QString &path)
{
    return seconds([&] {
        std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
        pxdoc_t *doc = PX_new();
        PX_open_fp(doc, file);
        QByteArray record(PX_get_recordsize(doc), '\0');
        const int count = PX_get_num_records(doc);
        for (int i = 0; i < count; ++i) PX_get_record(doc, i, record.data());
        PX_close(doc);
        PX_delete(doc);
        std::fclose(file);
    });
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) recordCount = QByteArray(argv[1]).toInt();
    if (argc > 2) only = argv[2];
    auto wanted = [](const char *kind) { return only.isEmpty() || only == kind; };
    QTemporaryDir dir;
    const QString dbf = dir.filePath(QStringLiteral("t.dbf"));
    const QString sqlite = dir.filePath(QStringLiteral("t.sqlite"));
    const QString paradox = dir.filePath(QStringLiteral("t.db"));
    std::printf("making %d records: dBASE %.2f s, SQLite %.2f s, Paradox %.2f s\n", recordCount,
                seconds([&] { writeDbf(dbf); }), seconds([&] { writeSqlite(sqlite); }),
                seconds([&] { writeParadox(paradox); }));

    const double reference = seconds([&] {
        QProcess sqlite3;
        sqlite3.setStandardOutputFile(QProcess::nullDevice());
        sqlite3.start(QStringLiteral("sqlite3"), {QStringLiteral("-html"), sqlite, QStringLiteral("select * from t")});
        sqlite3.waitForFinished(-1);
    });
    std::printf("sqlite3 -html select * from t: %.2f s\n", reference);

    qsizetype lines = 0;
    if (wanted("dbf")) {
        double opening = 0;
        const double fromDbf = pageSeconds(dbf, &lines, &opening);
        std::printf("page from dBASE: %.2f s (%.2fx sqlite3; opening %.2f s), %lld lines\n", fromDbf,
                    fromDbf / reference, opening, qlonglong(lines));
    }
    if (wanted("dbf")) {
        const double reserved = reservedPageSeconds(dbf);
        std::printf("dBASE rows with the line list reserved up front: %.2f s (%.2fx sqlite3)\n", reserved,
                    reserved / reference);
    }
    if (wanted("sqlite")) {
        double opening = 0;
        const double fromSqlite = pageSeconds(sqlite, &lines, &opening);
        std::printf("page from SQLite: %.2f s (%.2fx sqlite3; opening %.2f s), %lld lines\n", fromSqlite,
                    fromSqlite / reference, opening, qlonglong(lines));
    }
    if (wanted("paradox")) {
        double opening = 0;
        const double fromParadox = pageSeconds(paradox, &lines, &opening);
        std::printf("page from Paradox: %.2f s (%.2fx sqlite3; opening %.2f s), %lld lines\n", fromParadox,
                    fromParadox / reference, opening, qlonglong(lines));
        const double pxlibOnly = pxlibSeconds(paradox);
        std::printf("pxlib's own record fetch (PX_get_record for every record, nothing decoded): %.2f s, "
                    "%.1fx the whole Paradox page through Table1\n",
                    pxlibOnly, pxlibOnly / fromParadox);
    }
    return 0;
}
