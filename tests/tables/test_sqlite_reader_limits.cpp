#include "tables/table_source.h"
#include "support/table_fixtures.h"
#include <QTemporaryDir>
#include <QTest>

// A small SQLite file can hold a view whose working-out never ends or grows
// without bound; the read is bounded in memory and can be cancelled.
class TestSqliteReaderLimits : public QObject {
    Q_OBJECT

    static QString viewFile(const QTemporaryDir &dir, const QString &view)
    {
        const QString path = dir.filePath(QStringLiteral("view.db"));
        writeSqlite(path, {QStringLiteral("CREATE VIEW endless AS ") + view});
        return path;
    }

private slots:
    // The first record never comes; the progress callback's answer still stops the read.
    void cancelReachesAViewBeingWorkedOut()
    {
        QTemporaryDir dir;
        TableSource source;
        source.setTableName(viewFile(dir, QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n ORDER BY x")));
        int asked = 0;
        source.setProgress([&](qint64, qint64) { return ++asked < 3; });
        bool cancelled = false;
        try {
            source.open();
            source.first();
        } catch (const TableReadCancelled &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(asked, 3);
    }

    // SQLite sorting a table for an order hears the cancel before the first record comes.
    void cancelReachesAnOrderBeingSorted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.db"));
        writeSqlite(path, {"CREATE TABLE t (id INTEGER, name TEXT)",
                           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 300000) "
                           "INSERT INTO t SELECT x, 'Имя ' || (x % 9973) FROM n"});
        TableSource source;
        source.setTableName(path);
        source.open();
        QList<qint64> walked;
        source.setProgress([&](qint64 done, qint64) {
            walked.append(done);
            return false;
        });
        bool cancelled = false;
        try {
            source.setIndexFieldNames(QStringLiteral("name"));
        } catch (const TableReadCancelled &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(walked, QList<qint64>{0});
    }

    // Without a cancel, the view stops at SQLite's heap limit with a message.
    void aViewThatGrowsWithoutEndFails()
    {
        QTemporaryDir dir;
        TableSource source;
        source.setTableName(viewFile(dir, QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT randomblob(1000) UNION ALL SELECT randomblob(1000) FROM n) "
            "SELECT x FROM n ORDER BY x")));
        const QString message = failureOf([&] {
            source.open();
            source.first();
        });
        QVERIFY2(message.startsWith(QStringLiteral("Table1: Cannot read database")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("out of memory")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestSqliteReaderLimits)
#include "test_sqlite_reader_limits.moc"
