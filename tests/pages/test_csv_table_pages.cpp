#include "pages/table_page_stream.h"
#include "tables/table_source.h"
#include "text/windows1251_buffer.h"
#include "base/failure.h"
#include "support/scripted_seams.h"
#include "support/table_fixtures.h"
#include <QDir>
#include <QtTest>

// The pages of delimited text files, byte for byte as recorded beside each
// input in tests/data/csv: <name>.html in the file's own order, <name>.ordered.html
// ordered by its first field (or the failure either way). The inputs are the
// awkward ones: every encoding the reader tells apart, quotes around
// separators and line breaks, NUL bytes, separators decided by the first
// line, files refused as tables.
class TestCsvTablePages : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;

    static QString dataFolder() { return QStringLiteral(TEST_DATA_DIR "/csv"); }

    static QByteArray pageOf(const QString &file, bool ordered)
    {
        try {
            TableSource source;
            source.setTableName(file);
            source.open();
            if (ordered) source.setIndexFieldNames(source.fieldName(0));
            Windows1251Buffer bytes;
            writeTablePage(TablePageFields(), source, bytes);
            return bytes.take();
        } catch (const Failure &failure) {
            return "failure: " + QString(failure.message()).replace(file, QStringLiteral("<file>")).toUtf8();
        }
    }

private slots:
    void initTestCase() { m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia)); }

    void pagesAsRecorded_data()
    {
        QTest::addColumn<QString>("input");
        const QStringList inputs = QDir(dataFolder()).entryList(QDir::Files, QDir::Name);
        for (const QString &name : inputs)
            if (!name.endsWith(QLatin1String(".html"))) QTest::newRow(qPrintable(name)) << name;
    }

    void pagesAsRecorded()
    {
        QFETCH(QString, input);
        const QDir folder(dataFolder());
        const QString base = QFileInfo(input).completeBaseName();
        QCOMPARE(pageOf(folder.filePath(input), false), readBytes(folder.filePath(base + QStringLiteral(".html"))));
        QCOMPARE(pageOf(folder.filePath(input), true),
                 readBytes(folder.filePath(base + QStringLiteral(".ordered.html"))));
    }
};

QTEST_GUILESS_MAIN(TestCsvTablePages)
#include "test_csv_table_pages.moc"
