#include "tables/table_source.h"
#include "platform/date_time_texts.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include "tables/access_reader_protocol.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(tableTexts(source), (QStringList{
            "A|B|C|D|E|F|G|H|I",
            "a|b|0|0|0|0|12.12.1981|0|False",
            "abcdefg|hijklmnop|2|222|333333333|444,555|21.09.1974|3,5|True",
        }));
        source.setIndexFieldNames(QStringLiteral("g"));
        source.first();
        QCOMPARE(source.displayText(0), QStringLiteral("abcdefg"));
    }

    // Under a locale with a decimal comma libmdb writes "444,555"; the
    // column must still read as numbers.
    void doublesUnderADecimalCommaLocale()
    {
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
            for (int field : {5, 7}) {
                types.append(source.value(field).type);
                texts.append(source.displayText(field));
            }
        }
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QCOMPARE(texts, (QStringList{"0", "0", "444,555", "3,5"}));
        QVERIFY2(!types.contains(TableValue::Text), "a number column read as text");
    }

    void singleTableTakenAtOnce()
    {
        TableSource source;
        bool asked = false;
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
        QVERIFY2(clock.elapsed() < qint64(AccessReaderProtocol::cpuSeconds) * 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // A reader that goes silent (libmdb working through a large catalogue)
    // while the tables are listed or one is opened: cancel stops and ends it.
    void cancelReachesASilentReader_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("listing the tables") << QByteArray("echo $$ > \"$0.pid\"; exec sleep 60\n");
        QTest::newRow("opening a table")
            << QByteArray("echo $$ > \"$0.pid\"\n"
                          "if [ \"$1\" = tables ]; then\n"
                          "  printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table1'\n"
                          "  printf 't\\006\\000\\000\\000\\000\\000\\000\\000Table2e'\n"
                          "  exit 0\n"
                          "fi\n"
                          "exec sleep 60\n");
    }
    void cancelReachesASilentReader()
    {
        QFETCH(QByteArray, script);
        QTemporaryDir dir;
        const QString reader = dir.filePath(QStringLiteral("silent-reader"));
        writeBytes(reader, "#!/bin/sh\n" + script);
        QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray saved = qgetenv("TAGLOOM_MDB_READER");
        qputenv("TAGLOOM_MDB_READER", QFile::encodeName(reader));

        TableSource source;
        source.setTableChooser([](const QStringList &) { return std::optional<QString>(QStringLiteral("Table1")); });
        source.setTableName(fixture(QStringLiteral("testV1997.mdb")));
        int asked = 0;
        source.setProgress([&](qint64, qint64) { return ++asked < 3; });
        QElapsedTimer clock;
        clock.start();
        bool cancelled = false;
        try {
            source.open();
        } catch (const TableReadCancelled &) {
            cancelled = true;
        }
        qputenv("TAGLOOM_MDB_READER", saved);
        QVERIFY(cancelled);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        const pid_t child = pid_t(readBytes(reader + QStringLiteral(".pid")).trimmed().toInt());
        QVERIFY(child > 0);
        QVERIFY(::kill(child, 0) != 0); // stopped and reaped
    }
};

QTEST_GUILESS_MAIN(TestAccessReader)
#include "test_access_reader.moc"
