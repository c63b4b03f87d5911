/*
 * Starts the built tagloom-gen as a separate process and checks its page, its error text and its
 * exit status. Where a window offers the same job, the window makes a page first and the tool must
 * produce the same bytes. The other tests cover what goes wrong or is unusual: bad arguments,
 * outputs that are pipes or devices, full or limited storage, very large pages, and outputs that
 * would overwrite the table. Most tests share one temporary folder, so each uses file names of its
 * own there.
 */
#include "text/text_list_file.h"
#include "pages/table_page_window.h"
#include "pages/skeleton_page_window.h"
#include "pages/labeled_edit.h"
#include "platform/date_time_texts.h"
#include "support/scripted_seams.h"
#include "support/table_fixtures.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <future>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// What one run left behind. The output stays as raw bytes because pages are compared byte by byte,
// while error text is decoded for messages.
struct CliRun {
    // Stays apart from the statuses a program can return itself: -1 also stands for a run that
    // ended by a crash.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class CliTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so files made by one test or data row are still there for
    // the next.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Blocks until the tool ends. Exceeding 60 seconds, or failing to start at all, aborts the
    // whole test program through qFatal, as no result could be returned.
    static CliRun run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TAGLOOM_BINARY_DIR "/bin/tagloom-gen"), arguments);
        if (!process.waitForFinished(60000))
            qFatal("tagloom-gen did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    // Runs once before the others; without a folder Qt Test skips them all.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void skeletonBytesEqualTheWindows_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("fields"); // LE5, LE1, LE2, LE3, LE4, LE6
        // No options are given, yet the fields hold two colours: these are the values the tool has
        // to use by itself when --bgcolor and --text are missing.
        QTest::newRow("start texts") << QStringList{} << QStringList{"", "#FFFFFF", "#000000", "", "", ""};
        // Tries values that are easy to misread: "--bgcolor=" gives an empty value, which must
        // replace the default, and "-1" after --text is a value although it looks like an option.
        // Quotes, an ampersand, angle brackets and letters outside Latin-1 test the writing of the
        // text.
        QTest::newRow("every option, awkward texts")
            << QStringList{"--author", "Иван \"Ваня\"", "--bgcolor=", "--text", "-1", "--link", "a&b",
                           "--background", "фон ☺.gif", "--title", "<Дом>"}
            << QStringList{"Иван \"Ваня\"", "", "-1", "a&b", "фон ☺.gif", "<Дом>"};
    }
    void skeletonBytesEqualTheWindows()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, fields);
        ScriptedSeams seams;
        TForm7 form;
        const QList<TLabeledEdit *> edits{form.LE5, form.LE1, form.LE2, form.LE3, form.LE4, form.LE6};
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(fields[i]);
        // Answers the file dialog in advance; the click below opens it and saves at once.
        seams.files.answers.push_back(path("window.html"));
        form.BitBtn1->click();
        const QByteArray window = TextListFile::readBytes(path("window.html"));

        // Here the options stand before -o, in the run to standard output after it, so the order
        // must not matter.
        const CliRun toFile = run(QStringList{"skeleton"} + options + QStringList{"-o", path("cli.html")});
        QCOMPARE(toFile.exitCode, 0);
        QCOMPARE(TextListFile::readBytes(path("cli.html")), window);
        const CliRun toOutput = run(QStringList{"skeleton", "-o", "-"} + options);
        QCOMPARE(toOutput.exitCode, 0);
        QCOMPARE(toOutput.out, window);
    }

    void tableBytesEqualTheWindows()
    {
        ScriptedSeams seams;
        const QString db = path("shop.sqlite");
        // A second table is created first, so naming "goods" makes a difference. The rows include
        // a price of 0 and a missing date, and are not in the order of their prices.
        writeSqlite(db, {"create table other (x text)",
                         "create table goods (name text, price real, sold date)",
                         "insert into goods values ('Чай', 2.5, '2004-03-05'), ('Кофе', 0, null),"
                         " ('Сок', 1, '2003-01-02')"});
        seams.setTimeLocale(std::nullopt);
        TForm6 form;
        form.LE14->setText("PRICE");
        form.LE3->setText("Товары ☺");
        form.LE11->setText("100%");
        // Takes the place of asking the user which table to use and answers what --table says on
        // the command line below.
        form.Table1.setTableChooser([](const QStringList &) { return std::optional<QString>("goods"); });
        // Used in this order: the first answer opens the database, the second names the page to
        // save.
        seams.files.answers = {db, path("window.html")};
        form.Button1->click();
        QVERIFY(seams.boxes.shown.isEmpty());
        const QByteArray window = TextListFile::readBytes(path("window.html"));

        const CliRun cli = run({"table", db, "--table", "goods", "--order", "PRICE", "--heading", "Товары ☺",
                                "--width", "100%", "-o", "-"});
        // Checked before the status, so that a failing run shows its error text and not merely a
        // number.
        QCOMPARE(cli.err, QString());
        QCOMPARE(cli.exitCode, 0);
        QCOMPARE(cli.out, window);
    }

    void tableOrderDefaultsToTheTablesOwn()
    {
        // One field named k with the records b and a, deliberately not in alphabetical order:
        // without --order they must come out as they stand in the file.
        writeBytes(path("own.csv"), "k\r\nb\r\na\r\n");
        const CliRun cli = run({"table", path("own.csv"), "-o", "-"});
        QCOMPARE(cli.exitCode, 0);
        const QStringList lines = QString::fromLatin1(cli.out).split("\r\n");
        // Skips the first 14 lines and takes eight: three for each of the two records, then the
        // two closing tags.
        QCOMPARE(lines.mid(14, 8), (QStringList{"<tr>", "<td>b</td>", "</tr>", "<tr>", "<td>a</td>", "</tr>",
                                                "</table>", "</BODY>"}));
    }

    void failuresGoToStandardErrorWithStatusOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Only the names are fixed here; the test function writes the files before each run.
        const QString csv = path("fail.csv");
        const QString db = path("fail.sqlite");
        const QString page = path("fail.html");
        QTest::newRow("no command") << QStringList{} << "no command given";
        QTest::newRow("unknown command") << QStringList{"page", "-o", page} << "unknown command 'page'";
        QTest::newRow("unknown option") << QStringList{"skeleton", "--heading", "x", "-o", page}
                                        << "unknown option '--heading'";
        QTest::newRow("option without value") << QStringList{"skeleton", "-o", page, "--title"}
                                              << "option '--title' needs a value";
        QTest::newRow("no output") << QStringList{"skeleton", "--title", "x"} << "no output file given";
        QTest::newRow("no table file") << QStringList{"table", "-o", page} << "no table file given";
        QTest::newRow("extra argument") << QStringList{"table", csv, csv, "-o", page} << "unexpected argument";
        // The fields are Name and Land, so ordering by Deu has to fail.
        QTest::newRow("no such field") << QStringList{"table", csv, "--order", "Deu", "-o", page}
                                       << "Table1: No index for fields 'Deu'";
        // The database holds alpha and beta, and with more than one table the tool does not choose
        // by itself.
        QTest::newRow("several tables") << QStringList{"table", db, "-o", page} << "name one with --table";
        QTest::newRow("no such table") << QStringList{"table", db, "--table", "gamma", "-o", page}
                                       << "Table1: Table \"gamma\" not found";
        QTest::newRow("missing table file") << QStringList{"table", path("absent.csv"), "-o", page}
                                            << "Table1: Cannot open file";
        // The folder no/dir does not exist, so the file cannot be created there.
        QTest::newRow("unwritable output") << QStringList{"skeleton", "-o", path("no/dir/page.html")}
                                           << "Cannot create file \"" + path("no/dir/page.html") + "\". ";
    }
    void failuresGoToStandardErrorWithStatusOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        writeBytes(path("fail.csv"), "Name,Land\r\nA,x\r\n");
        writeSqlite(path("fail.sqlite"), {"create table alpha (a)", "create table beta (b)"});
        // Removes a page left by an earlier row, so the last check speaks only about this run.
        QFile::remove(path("fail.html"));
        const CliRun cli = run(arguments);
        QCOMPARE(cli.exitCode, 1);
        // The message needs only to be contained, since its ending may name paths or the system's
        // reason.
        QVERIFY2(cli.err.startsWith("tagloom-gen: ") && cli.err.contains(message), qPrintable(cli.err));
        QVERIFY(cli.out.isEmpty());
        QVERIFY(!QFile::exists(path("fail.html")));
    }

    // An output that is not a regular file is written into, never replaced.
    void specialOutputsAreWrittenDirectly_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("skeleton") << QStringList{"skeleton"};
        QTest::newRow("table") << QStringList{"table", path("special.csv")};
    }
    void specialOutputsAreWrittenDirectly()
    {
        QFETCH(QStringList, command);
        writeBytes(path("special.csv"), "k\r\nb\r\n");
        // The page sent to standard output serves as the model for the other two ways of writing.
        const CliRun expected = run(command + QStringList{"-o", "-"});
        QCOMPARE(expected.exitCode, 0);

        const QString fifo = path("page.fifo");
        // mkfifo fails if the name is taken, and this function runs once for each command.
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs
        // a thread of its own, started before the tool. It collects bytes until read() returns 0,
        // which happens once the writer has closed its end.
        auto reader = std::async(std::launch::async, [fifo] {
            QByteArray bytes;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
            char buffer[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
            if (fd >= 0) ::close(fd);
            return bytes;
        });
        const CliRun toFifo = run(command + QStringList{"-o", fifo});
        QCOMPARE(toFifo.err, QString());
        QCOMPARE(toFifo.exitCode, 0);
        // get() waits for the reader to finish, so the whole page has arrived when it is compared.
        QCOMPARE(reader.get(), expected.out);
        QVERIFY(QFileInfo(fifo).isFile() == false);
        // The name must still belong to a FIFO. Had the tool written a temporary file and renamed
        // it over the output, a regular file would be here.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));

        // QProcess gives the child a pipe for its standard output.
        const CliRun toStdout = run(command + QStringList{"-o", "/dev/stdout"});
        QCOMPARE(toStdout.err, QString());
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.out, expected.out);
    }

    // 500 records whose memo pointers all name one 1 MB memo make a 500 MB page
    // from 20 KB of files. The page goes out as it is made: the generator's peak
    // memory stays a small part of the page (it once held the page several times).
    void manyRecordsSharingOneLargeMemoStream()
    {
        // The memo file stores its numbers with the high byte first, unlike the block numbers in
        // the table's records.
        auto be32 = [](quint32 v) {
            const char bytes[4] = {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
            return QByteArray(bytes, 4);
        };
        DbfFixture table;
        table.version = 0x30;
        table.fields = {{"NOTE", 'M', 4}};
        const qsizetype records = 500;
        // Each record is a blank as its deletion flag and a four-byte block number, five bytes in
        // all. The length is passed along because the text contains zero bytes.
        for (qsizetype i = 0; i < records; ++i)
            table.records.append(" " + QByteArray("\x08\x00\x00\x00", 4)); // block 8, little-endian
        const QByteArray text(1 << 20, 'x');
        QByteArray memo = be32(9) + QByteArray(2, '\0') + QByteArray("\x00\x40", 2); // 64-byte blocks
        // The header is filled up to 512 bytes, so the memo starts at block 8 of 64 bytes each (8
        // * 64 = 512), the block that every record names.
        memo += QByteArray(512 - memo.size(), '\0');
        memo += be32(1) + be32(quint32(text.size())) + text;
        writeBytes(path("shared.dbf"), table.bytes());
        writeBytes(path("shared.fpt"), memo);

        // The arguments are prepared before fork(), so that the child has nothing to do but call
        // execl.
        const QByteArray program = TAGLOOM_BINARY_DIR "/bin/tagloom-gen";
        const QByteArray tableFile = QFile::encodeName(path("shared.dbf"));
        // Forked by hand and not through QProcess, because wait4 reports the resources used by
        // just this child.
        const pid_t child = fork();
        if (child == 0) {
            execl(program.constData(), program.constData(), "table", tableFile.constData(), "-o", "/dev/null",
                  static_cast<char *>(nullptr));
            // Reached only if execl fails. _exit leaves at once, without running the exit handlers
            // the child inherited from the test program.
            _exit(127);
        }
        QVERIFY(child > 0);
        int status = 0;
        rusage usage {};
        QCOMPARE(wait4(child, &status, 0, &usage), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        const qint64 pageBytes = records * text.size();
        // Linux gives ru_maxrss in kilobytes. The page is 500 * 1048576 bytes, or 500 MB, so the
        // limit below is 125 MB.
        const qint64 peakBytes = qint64(usage.ru_maxrss) * 1024;
        QVERIFY2(peakBytes < pageBytes / 4, qPrintable(QStringLiteral("peak %1 MB for a %2 MB page")
                                                          .arg(peakBytes >> 20).arg(pageBytes >> 20)));
    }

    // A view that never ends, written under a file size limit: the generator
    // stops at the first failed write with the system's reason, and leaves
    // neither the page nor its temporary file.
    void endlessTableStopsAtTheFirstFailedWrite()
    {
        // A folder of its own, since the last check lists everything that is left in it.
        QTemporaryDir dir;
        writeSqlite(dir.filePath("endless.db"), {"CREATE VIEW endless AS WITH RECURSIVE c(x) AS "
                                                 "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"});
        QProcess process;
        // Runs in the child between fork and exec, so the limit holds for the generator and not
        // for the test program.
        process.setChildProcessModifier([] {
            // 4 << 20 is 4194304 bytes, the same as 4096 blocks of 1024.
            const rlimit small{4 << 20, 4 << 20}; // ulimit -f 4096
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
        process.start(QStringLiteral(TAGLOOM_BINARY_DIR "/bin/tagloom-gen"),
                      {"table", dir.filePath("endless.db"), "-o", dir.filePath("endless.html")});
        if (!process.waitForFinished(60000)) {
            // The view has no end, so a generator that missed the error would run for ever; it is
            // killed and waited for before the test fails.
            process.kill();
            process.waitForFinished();
            QFAIL("the generator kept going");
        }
        // Writing past the limit raises SIGXFSZ, which by default ends a process. A normal exit
        // with status 1 shows that the generator got past the signal and reported the failed write
        // itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(error, "tagloom-gen: Cannot create file \"" + dir.filePath("endless.html") + "\". File too large\n");
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"endless.db"});
    }

    void standardOutputOnAFullDeviceNamesTheReason()
    {
        writeBytes(path("full.csv"), "k\r\nb\r\n");
        for (const QStringList &arguments : {QStringList{"skeleton", "-o", "-"}, QStringList{"table", path("full.csv"), "-o", "-"}}) {
            QProcess process;
            // Opening /dev/full succeeds but each write to it fails for lack of space, so the
            // error appears only once the page is being written.
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(QStringLiteral(TAGLOOM_BINARY_DIR "/bin/tagloom-gen"), arguments);
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 1);
            QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                     QStringLiteral("tagloom-gen: cannot write to standard output: No space left on device\n"));
        }
    }

    // A page written over the table or one of its files would destroy it:
    // refused before anything is read or written, however the name is spelled.
    void refusesAnOutputThatIsTheTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // Two kinds of refusal: the output is the table file, or it is a file that belongs to the
        // table, such as its memo or journal.
        const QString itself = QStringLiteral(" is the table file ");
        const QString part = QStringLiteral(", a file of the table ");
        QTest::newRow("the table itself") << "same.csv" << "same.csv" << itself;
        QTest::newRow("another spelling") << "same.csv" << "sub/../same.csv" << itself;
        QTest::newRow("a link to the table") << "same.csv" << "link.html" << itself;
        // A hard link has a path of its own that leads to no other name, so comparing resolved
        // paths would not reveal it; the files themselves have to be compared.
        QTest::newRow("a hard link to the table") << "same.csv" << "hard.html" << itself;
        // The memo's extension is in capitals and the table's is not. The Paradox row has the two
        // the other way round, so case must not decide whether a file belongs to the table.
        QTest::newRow("dBASE memo") << "memo4.dbf" << "MEMO4.DBT" << part;
        QTest::newRow("FoxPro memo") << "goods.dbf" << "goods.FPT" << part;
        QTest::newRow("Paradox memo") << "PEOPLE.DB" << "people.mb" << part;
        QTest::newRow("SQLite journal") << "shop.sqlite" << "shop.sqlite-wal" << part;
    }
    void refusesAnOutputThatIsTheTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Needed for the spelling sub/../same.csv, which the system resolves only if sub exists.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QStringList names{"same.csv", "memo4.dbf", "MEMO4.DBT", "goods.dbf", "goods.FPT", "PEOPLE.DB",
                                "people.mb", "shop.sqlite", "shop.sqlite-wal"};
        // Each file holds its own name as text, so any change or mix-up shows at the end. None is
        // a real table, so the expected message can only come from a check made before the table
        // is read.
        for (const QString &name : names) writeBytes(dir.filePath(name), "bytes of " + name.toUtf8());
        QVERIFY(QFile::link(dir.filePath("same.csv"), dir.filePath("link.html")));
        // The call above makes a symbolic link; a hard link needs the system's own function.
        QCOMPARE(::link(QFile::encodeName(dir.filePath("same.csv")).constData(),
                        QFile::encodeName(dir.filePath("hard.html")).constData()), 0);
        const CliRun cli = run({"table", dir.filePath(table), "-o", dir.filePath(output)});
        QCOMPARE(cli.exitCode, 1);
        QVERIFY2(cli.err.startsWith("tagloom-gen: the output \"" + dir.filePath(output) + "\"") && cli.err.contains(message),
                 qPrintable(cli.err));
        for (const QString &name : names) QCOMPARE(readBytes(dir.filePath(name)), "bytes of " + name.toUtf8());
    }

    // A FIFO or a device would keep the generator waiting or reading for ever.
    void refusesATableThatIsNotARegularFile()
    {
        // No one opens the other end of this FIFO, so a tool that simply opened it for reading
        // would wait until run() gives up.
        const QString fifo = path("table.fifo");
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QList<std::pair<QString, QString>> cases{{fifo, "It is a named pipe (FIFO), not a file that holds a table"},
                                                       {"/dev/zero", "It is a character device, not a file"}};
        for (const auto &[table, message] : cases) {
            const CliRun cli = run({"table", table, "-o", path("never.html")});
            QCOMPARE(cli.exitCode, 1);
            QVERIFY2(cli.err.contains("Table1: Cannot open file \"" + table + "\". " + message), qPrintable(cli.err));
            QVERIFY(!QFile::exists(path("never.html")));
        }
    }

    void helpDescribesEveryOption()
    {
        const CliRun cli = run({"--help"});
        QCOMPARE(cli.exitCode, 0);
        const QString help = QString::fromUtf8(cli.out);
        // "--table " and "--border " end in a blank on purpose: without it, --table-background and
        // --border-color would satisfy the check even if the shorter options were missing from the
        // help.
        for (const char *option : {"skeleton", "table", "TABLEFILE", "--author", "--bgcolor", "--text", "--link",
                                   "--background", "--title", "--table ", "--order", "--keywords", "--heading",
                                   "--table-background", "--body-bgcolor", "--body-text", "--border ",
                                   "--border-color", "--width", "--cellpadding", "--cellspacing", "--align", "-o"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // Asking for help after a command is a success as well, although no table file or output
        // is given.
        QCOMPARE(run({"table", "--help"}).exitCode, 0);
    }
};

QTEST_MAIN(CliTest)
#include "test_cli.moc"
