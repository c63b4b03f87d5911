/*
 * Opens Access files through TableSource and checks the tables offered, the texts read and the
 * wording of failures. Some cases read recorded, cut or altered files; others put a shell script
 * in the reader's place with StandInReader, so that silence, stray output or a sudden end can be
 * had at will. Where a file has several tables, a chooser set before open() picks one during it.
 * The cases share one process, so a locale or variable that one of them changes is still in force
 * for the next unless it is put back.
 */
#include "tables/table_source.h"
#include "platform/date_time_texts.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include "tables/access_reader_end.h"
#include "tables/access_reader_protocol.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A shell script standing in for tagloom-mdb-reader while this object lives.
class StandInReader {
public:
    // Takes the script without its first line, which is added here. The core size limit of 0 keeps
    // a script that ends itself with SIGSEGV or SIGABRT from leaving a core file. The object must
    // outlive the opening it serves, since its end puts back the variable and removes the folder
    // with the script.
    explicit StandInReader(const QByteArray &script)
    {
        m_path = m_dir.filePath(QStringLiteral("reader"));
        writeBytes(m_path, "#!/bin/sh\nulimit -c 0\n" + script);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_saved = qgetenv("TAGLOOM_MDB_READER");
        qputenv("TAGLOOM_MDB_READER", QFile::encodeName(m_path));
    }
    ~StandInReader() { qputenv("TAGLOOM_MDB_READER", m_saved); }
    StandInReader(const StandInReader &) = delete;
    StandInReader &operator=(const StandInReader &) = delete;
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_saved;
};

// The table names offered when the file is opened, or the failure's message.
QString openingOutcome(const QString &file, QStringList *offered = nullptr)
{
    TableSource source;
    // Runs inside open(), so offered is filled even when opening the chosen table fails
    // afterwards, and keeps its old value if the source does not ask. first() needs a list that is
    // not empty.
    source.setTableChooser([&](const QStringList &names) {
        if (offered) *offered = names;
        return std::optional<QString>(names.first());
    });
    source.setTableName(file);
    return failureOf([&] { source.open(); });
}

// Table1 of testV1997.mdb in file order. The decimal commas and day-first dates come from the
// Russian locale set in initTestCase, so another locale there would change these texts.
const QStringList table1Texts{
    "A|B|C|D|E|F|G|H|I",
    "a|b|0|0|0|0|12.12.1981|0|False",
    "abcdefg|hijklmnop|2|222|333333333|444,555|21.09.1974|3,5|True",
};
} // namespace

// Reads the Access files kept in tests/data/access as read-only test data.
class TestAccessReader : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;

private:
    static QString fixture(const QString &name)
    {
        return QDir(QStringLiteral(TEST_DATA_DIR "/access")).absoluteFilePath(name);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the other cases, so a missing file is named
        // once instead of showing up as many unrelated failures.
        for (const char *name : {"testV1997.mdb", "compIndexTestV2000.mdb"}) {
            if (!QFile::exists(fixture(QLatin1String(name))))
                QFAIL(qPrintable(QStringLiteral("missing test data: ") + fixture(QLatin1String(name))));
        }
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void tableChoiceAndValues()
    {
        TableSource source;
        QStringList offered;
        source.setTableChooser([&](const QStringList &names) {
            offered = names;
            return std::optional<QString>(QStringLiteral("Table1"));
        });
        source.setTableName(fixture(QStringLiteral("testV1997.mdb")));
        source.open();
        QCOMPARE(offered, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
        QCOMPARE(tableTexts(source), table1Texts);
        // The name is given in lower case while the field is G. By date, 21.09.1974 comes before
        // 12.12.1981 and brings the record "abcdefg" to the front. By displayed text, "12" would
        // come before "21" and the other record would stay first, so this tells the two orders
        // apart.
        source.setIndexFieldNames(QStringLiteral("g"));
        source.first();
        QCOMPARE(source.displayText(0), QStringLiteral("abcdefg"));
    }

    // Under a locale with a decimal comma libmdb writes "444,555"; the
    // column must still read as numbers.
    void doublesUnderADecimalCommaLocale()
    {
        // The locale is compiled into a temporary folder, so the machine need not have ru_RU
        // installed. LOCPATH then leads setlocale to it and has to be set first. Where localedef
        // is missing, fails or takes over a minute, the case is skipped.
        QTemporaryDir locales;
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                                                      QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("ru_RU.UTF-8"))});
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            QSKIP("the ru_RU locale cannot be made here");
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) QSKIP("the ru_RU locale cannot be set");
        char written[16];
        std::snprintf(written, sizeof written, "%.1f", 3.5);
        QCOMPARE(QByteArray(written), QByteArray("3,5")); // the fault's setting is in force

        TableSource source;
        source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
        source.setTableName(fixture(QStringLiteral("testV1997.mdb")));
        source.open();
        QList<TableValue::Type> types;
        QStringList texts;
        for (source.first(); !source.eof(); source.next()) {
            // Fields are counted from 0, so these are F and H: 0 and 0 in the first record,
            // 444,555 and 3,5 in the second.
            for (int field : {5, 7}) {
                types.append(source.value(field).type);
                texts.append(source.displayText(field));
            }
        }
        // Put back before the checks, because a failing QCOMPARE or QVERIFY2 returns from the
        // method at once and would leave the decimal comma in force for the cases that follow.
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QCOMPARE(texts, (QStringList{"0", "0", "444,555", "3,5"}));
        // The texts alone cannot show this, since a column read as text could display the same
        // "444,555".
        QVERIFY2(!types.contains(TableValue::Text), "a number column read as text");
    }

    void singleTableTakenAtOnce()
    {
        TableSource source;
        bool asked = false;
        // The source is expected not to call this at all; asked records a call, and the empty
        // answer names no table.
        source.setTableChooser([&](const QStringList &) {
            asked = true;
            return std::optional<QString>();
        });
        source.setTableName(fixture(QStringLiteral("compIndexTestV2000.mdb")));
        source.open();
        QVERIFY(!asked);
        const QStringList texts = tableTexts(source);
        QCOMPARE(texts.size(), 1 + 512);
        QCOMPARE(texts.first(), QStringLiteral("CD_AGENTE|RS_AGENTE|DC_AGENTE"));
    }

    void truncatedFilesFail()
    {
        QTemporaryDir dir;
        const QByteArray bytes = readBytes(fixture(QStringLiteral("testV1997.mdb")));
        const QString cut = dir.filePath(QStringLiteral("cut.mdb"));
        for (qsizetype size = 32; size < bytes.size(); size += bytes.size() / 16) {
            writeBytes(cut, bytes.left(size));
            TableSource source;
            source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
            source.setTableName(cut);
            const QString message = failureOf([&] { source.open(); });
            QVERIFY2(message.startsWith(QStringLiteral("Table1: ")), qPrintable(QString::number(size) + ": " + message));
        }
    }

    // Cut at a page boundary, the file sends libmdb into an endless loop of
    // warnings; its reader is stopped long before its processor-time limit.
    void fileCutAtAPageBoundaryFailsInTime()
    {
        QTemporaryDir dir;
        const QString cut = dir.filePath(QStringLiteral("cut.mdb"));
        writeBytes(cut, readBytes(fixture(QStringLiteral("testV1997.mdb"))).left(94208));
        QElapsedTimer clock;
        clock.start();
        TableSource source;
        source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
        source.setTableName(cut);
        const QString message = failureOf([&] { source.open(); });
        QVERIFY2(message.startsWith(QStringLiteral("Table1: Cannot read Access database")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("damaged")), qPrintable(message));
        // A process with one thread cannot use more processor time than the wall clock shows, so
        // an end sooner than cpuSeconds means that the processor-time limit was not what stopped
        // it.
        QVERIFY2(clock.elapsed() < qint64(AccessReaderProtocol::cpuSeconds) * 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // A reader that goes silent (libmdb working through a large catalogue)
    // while the tables are listed or one is opened: cancel stops and ends it.
    void cancelReachesASilentReader_data()
    {
        QTest::addColumn<QByteArray>("script");
        // $0 is the script's own path, so its process number lands beside it in reader.pid. exec
        // keeps that number for sleep, which makes it the number of the process that has to be
        // stopped.
        QTest::newRow("listing the tables") << QByteArray("echo $$ > \"$0.pid\"; exec sleep 60\n");
        // With tables as its first argument the script lists two tables on descriptor 3 and exits;
        // otherwise it goes silent. A table is the letter t, a length of eight bytes with the
        // lowest first (\006 and seven zeros make 6) and that many bytes of name. The final e lies
        // outside the six bytes of Table2 and closes the list. Two tables are needed for the
        // chooser to be asked, as a single one is taken at once.
        QTest::newRow("opening a table")
            << QByteArray("echo $$ > \"$0.pid\"\n"
                          "if [ \"$1\" = tables ]; then\n"
                          "  exec >&3\n"
                          "  printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table1'\n"
                          "  printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table2e'\n"
                          "  exit 0\n"
                          "fi\n"
                          "exec sleep 60\n");
    }
    void cancelReachesASilentReader()
    {
        QFETCH(QByteArray, script);
        const StandInReader reader(script);

        TableSource source;
        source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
        source.setTableName(fixture(QStringLiteral("testV1997.mdb")));
        int asked = 0;
        // Answers true twice and false on the third call. The silent script sends nothing that
        // could prompt these calls, so the source has to make them while it waits.
        source.setProgress([&](qint64, qint64) { return ++asked < 3; });
        QElapsedTimer clock;
        clock.start();
        bool cancelled = false;
        try {
            source.open();
        } catch (const TableReadCancelled &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        // Well below the script's 60 seconds of sleep, so the reader cannot simply have come to
        // its own end.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        // When a table is opened, that run writes over the number left by the listing run, so this
        // is the silent process. Unreadable text gives 0, and kill on 0 would ask about the test's
        // own process group.
        const pid_t child = pid_t(readBytes(reader.path() + QStringLiteral(".pid")).trimmed().toInt());
        QVERIFY(child > 0);
        // Signal 0 sends nothing and only asks whether the process exists. One that has ended but
        // was not waited for still exists, so a failing call shows that it was reaped as well.
        QVERIFY(::kill(child, 0) != 0); // stopped and reaped
    }

    // libmdb prints remarks on standard output for some damaged parts of a
    // file; they never reach the answers, which give the table or a reason.
    void libmdbPrintingStaysApartFromTheAnswers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("offset"); // of a byte changed in the file, or -1
        QTest::addColumn<char>("byte");
        QTest::addColumn<QString>("expected"); // the table's first line of texts, or a part of the failure
        QTest::newRow("damaged properties of a table") << "compIndexTestV2000.mdb" << qint64(60090) << char(0x0d)
                                                       << "CD_AGENTE|RS_AGENTE|DC_AGENTE";
        QTest::newRow("damaged rows") << "damaged/prints-16ff32d9efc4.mdb" << qint64(-1) << char(0)
                                      << "Table \"Table1\" is damaged: 0 of its 2 rows can be read";
        QTest::newRow("a damaged table definition") << "damaged/prints-12152b6eb078.mdb" << qint64(-1) << char(0)
                                                    << "Table \"Table1\" cannot be read";
    }
    void libmdbPrintingStaysApartFromTheAnswers()
    {
        QFETCH(QString, file);
        QFETCH(qint64, offset);
        QFETCH(char, byte);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QByteArray bytes = readBytes(fixture(file));
        // The offset must lie inside the file. The change is made in memory and written to a copy,
        // so the test data stays as it was.
        if (offset >= 0) bytes[offset] = byte;
        const QString damaged = dir.filePath(QStringLiteral("damaged.mdb"));
        writeBytes(damaged, bytes);

        TableSource source;
        source.setTableChooser([](const QStringList &names) { return std::optional<QString>(names.first()); });
        source.setTableName(damaged);
        QString outcome;
        try {
            source.open();
            // The first line holds the field names and is there even for a table without records,
            // so first() is valid.
            outcome = tableTexts(source).first();
        } catch (const Failure &failure) {
            outcome = failure.message();
        }
        QVERIFY2(!outcome.contains(QStringLiteral("damaged answer")), qPrintable(outcome));
        QVERIFY2(outcome.contains(expected), qPrintable(outcome));
    }

    // Whatever a reader prints on its standard output and standard error is
    // dropped: only its descriptor 3 carries answers.
    void standardOutputIsNotTheAnswer()
    {
        // The stray output comes before the answer and holds bytes that are not valid UTF-8, so it
        // would spoil the list if it were mixed in. The script ignores its arguments and has no
        // table contents to give, which is why the outcome of the opening is left unchecked and
        // only the offered names count.
        const StandInReader reader("printf 'Unrecognized format.\\n   \\n' >&2\n"
                                   "printf 'x\\377\\377 00 01 02\\n'\n"
                                   "printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table1' >&3\n"
                                   "printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table2e' >&3\n");
        QStringList offered;
        openingOutcome(fixture(QStringLiteral("testV1997.mdb")), &offered);
        QCOMPARE(offered, (QStringList{QStringLiteral("Table1"), QStringLiteral("Table2")}));
    }

    // The reader gets none of the user's environment: libmdb's own variables
    // there would change the answers' encoding or print debugging among them.
    void readerTakesNothingFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("the answers' encoding") << QByteArray("MDBICONV") << QByteArray("UTF-16LE");
        QTest::newRow("debug printing") << QByteArray("MDBOPTS") << QByteArray("debug_all");
        QTest::newRow("an older file's code page") << QByteArray("MDB_JET3_CHARSET") << QByteArray("UTF-16LE");
    }
    void readerTakesNothingFromTheEnvironment()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        qputenv(name.constData(), value);
        QStringList texts;
        // failureOf catches a Failure, so the variable is removed before anything is compared.
        // texts is declared outside because the source is gone when the lambda returns.
        const QString message = failureOf([&] {
            TableSource source;
            source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
            source.setTableName(fixture(QStringLiteral("testV1997.mdb")));
            source.open();
            texts = tableTexts(source);
        });
        qunsetenv(name.constData());
        QCOMPARE(message, QStringLiteral("<no failure>"));
        QCOMPARE(texts, table1Texts);
    }

    // How a reader that ended before its answer did is named: its own
    // processor-time limit, a kill from outside (the out-of-memory killer
    // sends SIGKILL), a crash, a stop or an exit.
    void readerEndIsNamed_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<QString>("reason");
        // $$ is the shell running the script, so the reader itself ends by the signal. It has used
        // next to no processor time, which is why this SIGKILL counts as coming from outside and
        // not as the time limit.
        QTest::newRow("SIGKILL from outside")
            << QByteArray("kill -KILL $$")
            << "Its reader was killed from outside (signal 9, SIGKILL), most likely because the system ran out of memory";
        // SIGXCPU is what the system sends when the processor-time limit is reached, so the signal
        // alone gives the reason and the case need not spend 30 seconds.
        QTest::newRow("its processor-time limit")
            << QByteArray("kill -XCPU $$") << "Reading it took more than 30 seconds of processor time, so the file is damaged";
        QTest::newRow("a crash") << QByteArray("kill -SEGV $$")
                                 << "Its reader crashed on it (signal 11, SIGSEGV): the file is damaged or needs more than 1024 MB of memory";
        QTest::newRow("an abort") << QByteArray("kill -ABRT $$") << "Its reader crashed on it (signal 6, SIGABRT)";
        QTest::newRow("a stop") << QByteArray("kill -TERM $$") << "Its reader was stopped from outside (signal 15, SIGTERM)";
        QTest::newRow("an exit") << QByteArray("exit 3") << "Its reader stopped on it before the end (exit code 3)";
    }
    void readerEndIsNamed()
    {
        QFETCH(QByteArray, ending);
        QFETCH(QString, reason);
        const StandInReader reader(ending + "\n");
        const QString message = openingOutcome(fixture(QStringLiteral("testV1997.mdb")));
        QVERIFY2(message.contains(QStringLiteral("Cannot read Access database")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // Files on which libmdb itself fails, kept in damaged/ (see NOTICE.md):
    // the program names the reason, told by the file name's first word.
    void filesThatBreakLibmdbAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QMap<QString, QString> reasons{
            {QStringLiteral("memory"), QStringLiteral("Its reader used up its 1024 MB of memory on it")},
            {QStringLiteral("crash"), QStringLiteral("Its reader crashed on it")},
        };
        const QDir folder(QStringLiteral(TEST_DATA_DIR "/access/damaged"));
        // The first word is the part before the first "-", so a name starting with "crash-" gives
        // "crash". A word not among the reasons gives an empty text, which the test method
        // refuses.
        for (const QString &name : folder.entryList({QStringLiteral("memory-*.mdb"), QStringLiteral("crash-*.mdb")}, QDir::Files))
            QTest::newRow(qPrintable(name)) << folder.filePath(name) << reasons.value(name.section(u'-', 0, 0));
    }
    void filesThatBreakLibmdbAreNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Every message contains the empty string, so without this check such a row would pass
        // whatever reason the failure gave.
        QVERIFY2(!reason.isEmpty(), "a file name whose first word names no reason");
        const QString message = openingOutcome(file);
        QVERIFY2(message.contains(QStringLiteral("Cannot read Access database")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // A SIGKILL is the processor-time limit's only after its time is used; a
    // crash is the memory limit's only once nearly all of it was held.
    void endReasonWeighsTimeAndMemory_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("peakMegabytes");
        QTest::addColumn<QString>("reason");
        const QString timeLimit = QStringLiteral("took more than 30 seconds of processor time");
        const QString outside = QStringLiteral("killed from outside");
        const QString memoryLimit = QStringLiteral("used up its 1024 MB of memory on it (signal 6, SIGABRT)");
        // SIGKILL stays a kill from outside at 29999 ms, and also with 1000 MB held, since memory
        // does not count for it; at 31000 ms it becomes the time limit. For SIGABRT, 990 of the
        // 1024 MB count as full and 600 do not.
        QTest::newRow("SIGKILL at once") << int(SIGKILL) << 200 << 40 << outside;
        QTest::newRow("SIGKILL holding much memory") << int(SIGKILL) << 5000 << 1000 << outside;
        QTest::newRow("SIGKILL just short of the limit") << int(SIGKILL) << 29999 << 40 << outside;
        QTest::newRow("SIGKILL after the limit's time") << int(SIGKILL) << 31000 << 40 << timeLimit;
        QTest::newRow("SIGXCPU") << int(SIGXCPU) << 30000 << 40 << timeLimit;
        QTest::newRow("abort with the memory full") << int(SIGABRT) << 3000 << 990 << memoryLimit;
        QTest::newRow("abort with memory to spare") << int(SIGABRT) << 3000 << 600 << "crashed on it (signal 6, SIGABRT)";
    }
    void endReasonWeighsTimeAndMemory()
    {
        QFETCH(int, signal);
        QFETCH(int, milliseconds);
        QFETCH(int, peakMegabytes);
        QFETCH(QString, reason);
        AccessReaderEnd end;
        // The low seven bits of a wait status hold the signal that ended the process, so SIGABRT
        // is simply 6 here.
        end.waitStatus = signal; // the wait status of a process a signal ended (no core)
        end.processorTime = std::chrono::milliseconds(milliseconds);
        // The shift by 20 turns megabytes into bytes: 990 becomes 1038090240. The cast comes first
        // because from 2048 MB on the result would not fit an int.
        end.peakResidentBytes = (long long)peakMegabytes << 20;
        const QString message = accessReaderEndReason(end);
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestAccessReader)
#include "test_access_reader.moc"
