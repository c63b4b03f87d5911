/*
 * Drives TableSource over text, dBASE and SQLite files and checks the texts, orders and messages
 * that come out. A test names the file with setTableName, adds an order, an inner table, a chooser
 * or a progress callback where it needs one, and calls open(). tableTexts then walks the records
 * from the first, with the field names as its first entry, while failureOf gives the message a
 * lambda failed with. Three tests call the display functions without a file. The locale set by
 * initTestCase is shared, so a test that changes it must put it back.
 */
#include "tables/table_source.h"
#include "tables/display_texts.h"
#include "base/date_time_texts.h"
#include "base/failure.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include <QTemporaryDir>
#include <QTest>

class TestTableSource : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void openFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: no file at all
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("missing file") << QByteArray() << "Table1: Cannot open file \"";
        QTest::newRow("empty file") << QByteArray("") << "Table1: File \"";
        // The literal is split because E is a hex digit: written in one piece, the escape would
        // take in the E as well. The length is given since the zero bytes would otherwise end the
        // string.
        QTest::newRow("binary file") << QByteArray("\x7f" "ELF\0\0\1\2", 8) << "Table1: File \"";
        QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << "Table1: File \"";
    }

    void openFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expectedStart);
        const QString file = path(QStringLiteral("failing.tbl"));
        // A file left by an earlier row would otherwise be opened by the row that expects none.
        QFile::remove(file);
        if (!bytes.isNull()) writeBytes(file, bytes);
        TableSource source;
        source.setTableName(file);
        const QString message = failureOf([&] { source.open(); });
        QVERIFY2(message.startsWith(expectedStart), qPrintable(message));
        QVERIFY(message.contains(file));
        // A table that failed to open counts as closed and at its end, so a loop until eof() does
        // not run.
        QVERIFY(!source.isOpen());
        QVERIFY(source.eof());
    }

    // A dBASE file cut to a few bytes is damaged, not a text table.
    void cutShortDbfIsDamaged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The first two rows carry the dbf extension, in either case. The last two have other
        // names, so the bytes must tell: a version byte, then a year and month kept as binary
        // numbers, 7B being 123 for 2023.
        QTest::newRow("named dbf, two bytes") << "cut.dbf" << QByteArray("\x03\x7b");
        QTest::newRow("named DBF, three bytes") << "CUT.DBF" << QByteArray("\x30\x7b\x05");
        QTest::newRow("version byte and binary date") << "cut.tbl" << QByteArray("\x03\x7b\x05");
        QTest::newRow("csv name, version byte and binary date") << "cut.csv" << QByteArray("\x83\x7b\x05\x01");
    }
    void cutShortDbfIsDamaged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString file = path(name);
        writeBytes(file, bytes);
        TableSource source;
        source.setTableName(file);
        const QString message = failureOf([&] { source.open(); });
        QCOMPARE(message, QStringLiteral("Table1: File \"%1\" is damaged: the header is cut short").arg(file));
        QVERIFY(!source.isOpen());
    }

    void missingName()
    {
        TableSource source;
        QCOMPARE(failureOf([&] { source.open(); }), QStringLiteral("Table1: Missing TableName property"));
        source.close(); // closing a closed table does nothing
        QVERIFY(!source.isOpen());
    }

    void csvTables_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("comma, CR LF")
            << QByteArray("Name,Age\r\nAnn,30\r\nBob,\r\n") << QStringList{"Name|Age", "Ann|30", "Bob|"};
        // The heading is split at semicolons, so the comma in x,1 is part of a value. The last
        // line, ;;, is a record of three empty fields and not a blank line.
        QTest::newRow("semicolon, LF, no final break")
            << QByteArray("a;b;c\nx,1;y;z\n;;") << QStringList{"a|b|c", "x,1|y|z", "||"};
        QTest::newRow("quotes, doubled quotes, breaks inside")
            << QByteArray("\"Title\",\"Note\"\r\n\"He said \"\"hi\"\"\",\"two\r\nlines, one field\"\r\n")
            << QStringList{"Title|Note", "He said \"hi\"|two\r\nlines, one field"};
        // The heading fixes the width: the line with one value is filled up to two fields, and the
        // 3 in 1,2,3 is dropped.
        QTest::newRow("blank lines skipped, short and long rows")
            << QByteArray("k,v\n\nonly\n1,2,3\n") << QStringList{"k|v", "only|", "1|2"};
        QTest::newRow("names trimmed, values verbatim")
            << QByteArray(" k ; v \r  a  ; b \r") << QStringList{"k|v", "  a  | b "};
        QTest::newRow("utf-8 Cyrillic")
            << QString("Город;Код\nМосква;495\n").toUtf8() << QStringList{"Город|Код", "Москва|495"};
        // C3 opens a two-byte UTF-8 sequence, but EE cannot continue it; the bytes are thus not
        // UTF-8 and are read as windows-1251.
        QTest::newRow("windows-1251 Cyrillic")
            << QByteArray("\xc3\xee\xf0\xee\xe4\n\xca\xe8\xe5\xe2\n")
            << QStringList{"Город", "Киев"};
        // A heading without records is a table; the file of blank lines in openFailures, which has
        // no heading, is not.
        QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{"a|b"};
    }

    void csvTables()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const QString file = path(QStringLiteral("table.csv"));
        writeBytes(file, bytes);
        QCOMPARE(openedTableTexts(file), expected);
    }

    // UTF-16 text with its byte-order mark is a text table, whatever its name.
    void utf16TextTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little-endian, csv") << "le.csv" << false;
        QTest::newRow("little-endian, no table name") << "le.tbl" << false;
        QTest::newRow("big-endian, no table name") << "be.tbl" << true;
    }
    void utf16TextTables()
    {
        QFETCH(QString, name);
        QFETCH(bool, bigEndian);
        // The mark U+FEFF goes through the same loop as the letters, so it becomes FF FE or FE FF
        // with the byte order. It must not show up in the first field name.
        const QString text = QStringLiteral("\uFEFFГород;Код\r\nМосква;495\r\n");
        QByteArray bytes;
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
        }
        const QString file = path(name);
        writeBytes(file, bytes);
        QCOMPARE(openedTableTexts(file), (QStringList{"Город|Код", "Москва|495"}));
    }

    // A reader that could not make sense of a moment (a NaN timestamp) shows nothing, not "-01".
    void unreadableMomentsShowNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("moment, neither") << int(TableValue::DateTime) << QDate() << QTime() << "";
        // A moment needs both parts: with either one invalid nothing is shown, not even the valid
        // part.
        QTest::newRow("moment, no time") << int(TableValue::DateTime) << QDate(2004, 3, 5) << QTime() << "";
        QTest::newRow("moment, no date") << int(TableValue::DateTime) << QDate() << QTime(1, 2, 3) << "";
        QTest::newRow("date") << int(TableValue::Date) << QDate() << QTime() << "";
        QTest::newRow("time") << int(TableValue::Time) << QDate() << QTime() << "";
        QTest::newRow("moment, both") << int(TableValue::DateTime) << QDate(2004, 3, 5) << QTime(1, 2, 3)
                                      << "05.03.2004 01:02:03";
    }
    void unreadableMomentsShowNothing()
    {
        QFETCH(int, type);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        TableValue value;
        value.type = TableValue::Type(type);
        value.date = date;
        value.time = time;
        QString scratch;
        QCOMPARE(DisplayTexts().text(value, TableField::DateTime, scratch).toString(), expected);
    }

    void order_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("table order") << "" << QStringList{"n|t|d", "10|b|05.03.2004", "9|A|", "10|a|01.01.2000", "|b|05.03.2004"};
        // Index names match without regard to case, and an empty key comes before any value. The
        // two records with 10 keep their table order, b before a.
        QTest::newRow("number, empty first") << "N"
            << QStringList{"n|t|d", "|b|05.03.2004", "9|A|", "10|b|05.03.2004", "10|a|01.01.2000"};
        QTest::newRow("text ignores case, stable") << "t"
            << QStringList{"n|t|d", "9|A|", "10|a|01.01.2000", "10|b|05.03.2004", "|b|05.03.2004"};
        QTest::newRow("date") << "D"
            << QStringList{"n|t|d", "9|A|", "10|a|01.01.2000", "10|b|05.03.2004", "|b|05.03.2004"};
        // The second name decides only where the first is equal: of the two records with 10, a now
        // comes before b. A space after the semicolon is allowed.
        QTest::newRow("two fields") << "n; T"
            << QStringList{"n|t|d", "|b|05.03.2004", "9|A|", "10|a|01.01.2000", "10|b|05.03.2004"};
        // Two records share 05.03.2004. The one without a number comes first, though it stands
        // last in the table.
        QTest::newRow("date then number") << "d;n"
            << QStringList{"n|t|d", "9|A|", "10|a|01.01.2000", "|b|05.03.2004", "10|b|05.03.2004"};
    }

    void order()
    {
        QFETCH(QString, names);
        QFETCH(QStringList, expected);
        const QString file = path(QStringLiteral("order.sqlite"));
        writeSqlite(file, {"create table t (n integer, t text, d date)",
                           "insert into t values (10, 'b', '2004-03-05'), (9, 'A', null),"
                           " (10, 'a', '2000-01-01'), (null, 'b', '2004-03-05')"});
        QCOMPARE(openedTableTexts(file, names), expected);
    }

    // Text keys collate by the user's locale: "Ё" sorts with "Е", not after "Я".
    void orderCollatesCyrillicText()
    {
        // By character code the order would be Ёлка, Ежи, Жанна, Яков, еда, as Ё is U+0401, before
        // the other capitals here, and the small е follows them. In the expected order case does
        // not part the words either: еда comes before Ежи.
        const QString file = path(QStringLiteral("names.sqlite"));
        writeSqlite(file, {"create table t (name text, n integer)",
                           "insert into t values ('Яков', 1), ('Ёлка', 2), ('Жанна', 3), ('еда', 4), ('Ежи', 5)"});
        QCOMPARE(openedTableTexts(file, QStringLiteral("name")),
                 (QStringList{"name|n", "еда|4", "Ежи|5", "Ёлка|2", "Жанна|3", "Яков|1"}));
    }

    // A table is ordered by SQLite itself, a view through the index of keys:
    // both give one order over values of every kind, and a second walk repeats
    // it, in a database that keeps its texts in UTF-16 too.
    void sqliteOrdersAsTheIndexDoes_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("encoding");
        // The list name;n leaves records 2 and 11 equal, so both ways of ordering must also agree
        // on ties.
        for (const char *names : {"name", "n", "d", "b", "name;n", "d;name", "b;n;k", "moment", "t"})
            QTest::newRow(names) << QString::fromLatin1(names) << "UTF-8";
        for (const char *encoding : {"UTF-16le", "UTF-16be"})
            for (const char *names : {"name", "d;name", "moment", "t"})
                QTest::addRow("%s, %s", names, encoding) << QString::fromLatin1(names) << QString::fromLatin1(encoding);
    }

    void sqliteOrdersAsTheIndexDoes()
    {
        QFETCH(QString, names);
        QFETCH(QString, encoding);
        const QString file = path(QStringLiteral("kinds.sqlite"));
        // The encoding must come before the first table, as SQLite fixes it once the database has
        // content. SQLite lets a column hold values of other types, so words, numbers and blobs
        // stand among the dates, empty text beside null, and one moment is written in several
        // ways. The column n is real: '7' is stored as 7.0, while 'текст' stays text, and
        // 9007199254740993, which is 2^53 + 1, is rounded to 9007199254740992. char(65279) is the
        // byte-order mark as a text of its own.
        writeSqlite(file, {QStringLiteral("pragma encoding = '%1'").arg(encoding),
                           "create table t (k integer, name text, n real, d date, b boolean, moment datetime, t time)",
                           "insert into t values"
                           " (1, 'Ёлка', 2, '2004-03-05', 1, '2004-03-05 10:00:00', '10:00'),"
                           " (2, 'ель', 2.0, '2004-03-05T00:00', 0, '2004-03-05', '09:59:59.5'),"
                           " (3, 'Ель', -1, 'завтра', 5, '2004-03-05T10:00', '10:00:00'),"
                           " (4, '', null, '', '', '', ''),"
                           " (5, null, '7', null, null, null, null),"
                           " (6, 'äpfel', x'00', x'01', x'', 1.0, 'ночь'),"
                           " (7, 'apfel', 9007199254740993, '0999-12-31', 'да', '1999-12-31 23:59:59.999', 36000),"
                           " (8, 'Apfel', 'текст', 20040305, 1, 'когда-то', '00:00'),"
                           " (9, '中文', 1e300, '2004-03-05', 0, '2004-03-05 10:00', '23:59'),"
                           " (10, X'C3A4', -0.5, '2004-3-5', true, '2004-03-05T10:00:00.000', '10:00:00.000'),"
                           " (11, 'ель', 2, '9999-12-31', 0, '2004-03-05 10:00:00', '10:00'),"
                           " (12, char(65279), 3, char(65279), 1, char(65279), char(65279))",
                           "create view v as select * from t"});
        TableSource table, view;
        table.setInnerTableName(QStringLiteral("t"));
        view.setInnerTableName(QStringLiteral("v"));
        QStringList walks[2];
        for (TableSource *source : {&table, &view}) {
            source->setTableName(file);
            source->open();
            source->setIndexFieldNames(names);
            const QStringList first = tableTexts(*source);
            // The second walk starts again from the first record and must not depend on what the
            // first one left behind.
            QCOMPARE(tableTexts(*source), first);
            walks[source == &view] = first;
        }
        QCOMPARE(walks[0], walks[1]);
        // 12 records and the heading; without this, two walks that both lost the same records
        // would pass as equal.
        QCOMPARE(walks[0].size(), 13);
    }

    void unknownIndexField()
    {
        const QString file = path(QStringLiteral("deu.csv"));
        writeBytes(file, "Name,Land\nB,x\nA,y\n");
        TableSource source;
        source.setTableName(file);
        source.open();
        source.setIndexFieldNames(QStringLiteral("Name"));
        QCOMPARE(failureOf([&] { source.setIndexFieldNames(QStringLiteral("Deu")); }),
                 QStringLiteral("Table1: No index for fields 'Deu'"));
        // Name exists, but one unknown field refuses the whole list, and the message quotes the
        // list as given.
        QCOMPARE(failureOf([&] { source.setIndexFieldNames(QStringLiteral("name;Deu")); }),
                 QStringLiteral("Table1: No index for fields 'name;Deu'"));
        // The table stays open in the order set before.
        QVERIFY(source.isOpen());
        QCOMPARE(source.indexFieldNames(), QStringLiteral("Name"));
        QCOMPARE(tableTexts(source), (QStringList{"Name|Land", "A|y", "B|x"}));

        // The kept names are applied again at the next open.
        source.close();
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"Name|Land", "A|y", "B|x"}));

        // A table without that field refuses them once, then opens in its own order.
        const QString other = path(QStringLiteral("other.csv"));
        writeBytes(other, "Land\nz\ny\n");
        source.close();
        source.setTableName(other);
        // Name is still kept from deu.csv. The failed open() drops it, or the second open() would
        // fail the same way.
        QCOMPARE(failureOf([&] { source.open(); }), QStringLiteral("Table1: No index for fields 'Name'"));
        QVERIFY(!source.isOpen());
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"Land", "z", "y"}));
    }

    void reopenReadsChanges()
    {
        const QString file = path(QStringLiteral("changing.csv"));
        writeBytes(file, "a\n1\n");
        TableSource source;
        source.setTableName(file);
        source.open();
        writeBytes(file, "a\n1\n2\n");
        source.close();
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"a", "1", "2"}));
    }

    // The window opens the table with the order kept from the last generate,
    // then sets the order its field holds: the same order is not built twice.
    void anOrderIsBuiltOnceWhenOpenAlreadyAppliedIt()
    {
        const QString file = path(QStringLiteral("many.csv"));
        QByteArray text = "n;t\n";
        // The numbers run down from 5000 to 1, so the first record in order is the last in the
        // file. There must be at least 4096 records, or the counter would never move.
        for (int i = 0; i < 5000; ++i) text += QByteArray::number(5000 - i) + ";x\n";
        writeBytes(file, text);
        int builds = 0; // the index reports its 4096th record once a build
        TableSource source;
        source.setProgress([&](qint64 done, qint64) {
            if (done == 4096) ++builds;
            return true;
        });
        source.setTableName(file);
        source.setIndexFieldNames(QStringLiteral("N"));
        source.open();
        // The same order in another case, with the source still on its first record: nothing is
        // built.
        source.setIndexFieldNames(QStringLiteral("n"));
        QCOMPARE(builds, 1);
        QCOMPARE(source.displayText(0), QStringLiteral("1"));

        // Once the source has moved, setting the same order is also a return to the start, and
        // that costs a new build.
        source.next();
        source.setIndexFieldNames(QStringLiteral("n")); // moved on: from the first record again
        QCOMPARE(builds, 2);
        QCOMPARE(source.displayText(0), QStringLiteral("1"));
        source.setIndexFieldNames(QStringLiteral("t"));
        QCOMPARE(builds, 3);
    }

    // Sorting the records is the long step of an order: a stop asked while it
    // runs ends it, told as work of unknown length after every record was read.
    void aStopReachesTheSort()
    {
        const QString file = path(QStringLiteral("sorted.dbf"));
        DbfFixture table; // a table that announces its count: an unknown total comes from the sort alone
        table.fields = {{"T", 'C', 12}};
        // 7919 shares no factor with 20000, so each number from 0 to 19999 comes once, out of
        // order. The largest product, 19999 × 7919 = 158372081, fits an int. The leading space
        // marks a dBASE record that is not deleted.
        for (int i = 0; i < 20000; ++i) table.records.append(" " + padded("Row " + QByteArray::number(i * 7919 % 20000), 12));
        writeBytes(file, table.bytes());
        QList<std::pair<qint64, qint64>> asked;
        TableSource source;
        source.setProgress([&](qint64 done, qint64 expected) {
            asked.append({done, expected});
            // Reports with a known total let the work go on; the first one with -1 is answered
            // with a stop.
            return expected != -1;
        });
        source.setTableName(file);
        source.setIndexFieldNames(QStringLiteral("t"));
        QVERIFY_THROWS_EXCEPTION(TableReadCancelled, source.open());
        QVERIFY(!asked.isEmpty());
        // The 20000 records had been read when the sort asked, and after the refusal the callback
        // is not called again.
        QCOMPARE(asked.last(), (std::pair<qint64, qint64>(20000, -1)));
        QVERIFY(!source.isOpen());
    }

    void tableChoice()
    {
        const QString file = path(QStringLiteral("two.sqlite"));
        writeSqlite(file, {"create table first (a text)", "insert into first values ('one')",
                           "create table second (b text)", "insert into second values ('two')"});
        QStringList offered;
        // The chooser captures answer by reference, so the steps below change its reply without
        // setting a new chooser.
        std::optional<QString> answer = QStringLiteral("second");
        TableSource source;
        source.setTableChooser([&](const QStringList &names) {
            offered = names;
            return answer;
        });
        source.setTableName(file);

        // An empty optional means that nothing was chosen: open() fails, though the chooser was
        // shown both names.
        answer.reset();
        QCOMPARE(failureOf([&] { source.open(); }),
                 QStringLiteral("Table1: No table chosen in \"%1\"").arg(file));
        QCOMPARE(offered, (QStringList{"first", "second"}));

        answer = QStringLiteral("second");
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"b", "two"}));
        QCOMPARE(source.innerTableName(), QStringLiteral("second"));

        // Nothing chosen keeps the earlier choice.
        answer.reset();
        source.close();
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"b", "two"}));

        // A file with one table is taken without asking.
        const QString single = path(QStringLiteral("one.sqlite"));
        writeSqlite(single, {"create table only (c text)"});
        // Emptied so that the check below can tell whether the chooser was called. The inner name
        // second is still set from the other file and must not keep the single table here from
        // being opened.
        offered.clear();
        source.close();
        source.setTableName(single);
        source.open();
        QVERIFY(offered.isEmpty());
        QCOMPARE(tableTexts(source), QStringList{"c"});
    }

    void sqliteNamesAreQuoted()
    {
        const QString file = path(QStringLiteral("quoted.sqlite"));
        // Doubled quotes inside a quoted SQL name stand for one, so the table is called we"ird;
        // drop table x. Put into a query without quoting, the name would break off early and its
        // rest would read as a statement against table x, which exists here too.
        writeSqlite(file, {"create table \"we\"\"ird; drop table x\" (\"se lect\" text, \"Б\" real, f blob, l boolean)",
                           "insert into \"we\"\"ird; drop table x\" values ('v', 1.5, x'00ff', 1), (null, 0, null, 0)",
                           "create table x (a)"});
        TableSource source;
        source.setTableName(file);
        // The name is found without regard to case; afterwards innerTableName() gives the spelling
        // in the file.
        source.setInnerTableName(QStringLiteral("WE\"IRD; DROP TABLE X"));
        source.open();
        QCOMPARE(tableTexts(source), (QStringList{"se lect|Б|f|l", "v|1,5||True", "|0||False"}));
        QCOMPARE(source.innerTableName(), QStringLiteral("we\"ird; drop table x"));
    }

    void damagedSqlite()
    {
        const QString good = path(QStringLiteral("good.sqlite"));
        QStringList statements{"begin", "create table t (a text, b integer)"};
        // 200 records of over 40 bytes do not fit on one page of SQLite's default 4096 bytes, so
        // the table spreads over several. With begin and commit the inserts are one transaction,
        // which spares a disk sync for each.
        for (int i = 0; i < 200; ++i)
            statements.append(QStringLiteral("insert into t values ('%1', %2)").arg(QString(40, u'x')).arg(i));
        statements.append(QStringLiteral("commit"));
        writeSqlite(good, statements);
        const QByteArray bytes = readBytes(good);
        const QString cut = path(QStringLiteral("cut.sqlite"));
        // 100 bytes is exactly the SQLite file header, 1024 ends within a first page of the
        // default size, and half the file keeps a readable start but loses later pages.
        for (qsizetype size : {qsizetype(100), qsizetype(1024), bytes.size() / 2}) {
            writeBytes(cut, bytes.left(size));
            TableSource source;
            source.setTableName(cut);
            // The failure may come at open() or only while records are read, so both run inside
            // the lambda.
            const QString message = failureOf([&] { source.open(); tableTexts(source); });
            QVERIFY2(message.startsWith(QStringLiteral("Table1: ")), qPrintable(message));
        }
    }

    void displayTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant() << int(TableField::Text) << "";
        QTest::newRow("text kept") << QVariant(QStringLiteral(" a ")) << int(TableField::Text) << " a ";
        QTest::newRow("integer") << QVariant(qlonglong(-42)) << int(TableField::Integer) << "-42";
        QTest::newRow("zero") << QVariant(qlonglong(0)) << int(TableField::Integer) << "0";
        QTest::newRow("float") << QVariant(12.5) << int(TableField::Float) << "12,5";
        QTest::newRow("float whole") << QVariant(3.0) << int(TableField::Float) << "3";
        QTest::newRow("logical true") << QVariant(true) << int(TableField::Logical) << "True";
        QTest::newRow("logical false") << QVariant(false) << int(TableField::Logical) << "False";
        QTest::newRow("date") << QVariant(QDate(2004, 3, 5)) << int(TableField::Date) << "05.03.2004";
        QTest::newRow("time") << QVariant(QTime(9, 7, 3)) << int(TableField::Time) << "09:07:03";
        QTest::newRow("moment") << QVariant(QDateTime(QDate(2004, 3, 5), QTime(13, 0, 1)))
                                << int(TableField::DateTime) << "05.03.2004 13:00:01";
        // A moment at midnight shows its date alone, unlike 13:00:01 above.
        QTest::newRow("moment at midnight") << QVariant(QDateTime(QDate(2004, 3, 5), QTime(0, 0)))
                                            << int(TableField::DateTime) << "05.03.2004";
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02")) << int(TableField::Binary) << "";
    }

    void displayTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(displayTextOf(value, TableField::Kind(kind)), expected);
    }

    // Dates and times on the page read exactly as the user's formats write them.
    void datesFollowTheUsersFormats_data()
    {
        QTest::addColumn<QString>("locale");
        // These locales differ in the order of the parts, separators and clock, and ar_EG writes
        // digits other than 0-9.
        for (const char *name : {"ru_RU", "en_US", "en_GB", "de_DE", "fi_FI", "ja_JP", "ar_EG", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void datesFollowTheUsersFormats()
    {
        QFETCH(QString, locale);
        m_seams.setTimeLocale(QLocale(locale));
        // One-digit parts test leading zeros, the last second of a year the largest values, and
        // noon the 12-hour clock.
        for (const QDateTime &moment : {QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)),
                                        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                                        QDateTime(QDate(2010, 10, 10), QTime(12, 0, 0))}) {
            QCOMPARE(displayTextOf(moment.date(), TableField::Date), DateTimeTexts::shortDate(moment.date()));
            QCOMPARE(displayTextOf(moment.time(), TableField::Time), DateTimeTexts::longTime(moment.time()));
            QCOMPARE(displayTextOf(moment, TableField::DateTime), DateTimeTexts::dateAndTime(moment));
        }
        // The locale outlives this test, and the other tests expect Russian dates.
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }
};

QTEST_GUILESS_MAIN(TestTableSource)
#include "test_table_source.moc"
