#include "tables/table_source.h"
#include "platform/date_time_texts.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdio>

extern "C" {
#include <paradox.h>
}

namespace {
struct PxColumn {
    QByteArray name;
    char type;
    int length;
};

// One record: a value for each column, already in the column's raw form
// (text bytes, or a number / date as a QVariant); a null QVariant stays empty.
using PxRow = QList<QVariant>;

// Writes a Paradox table with pxlib, the text bytes in the given code page.
void writeParadox(const QString &path, int codePage, const QList<PxColumn> &columns, const QList<PxRow> &rows)
{
    QFile::remove(path);
    pxdoc_t *doc = PX_new();
    QList<QByteArray> names;
    QList<pxfield_t> fields(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        names.append(columns[i].name);
        fields[i].px_fname = PX_strdup(doc, names.last().constData());
        fields[i].px_ftype = columns[i].type;
        fields[i].px_flen = columns[i].length;
        fields[i].px_fdc = 0;
    }
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "w+b");
    // pxlib takes over the field list.
    auto *owned = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "test"));
    std::copy(fields.begin(), fields.end(), owned);
    if (PX_create_fp(doc, owned, int(fields.size()), file, pxfFileTypNonIndexDB) < 0) qFatal("PX_create_fp");
    PX_set_value(doc, "codepage", float(codePage));
    int recordSize = 0;
    for (const PxColumn &column : columns) recordSize += column.length;
    for (const PxRow &row : rows) {
        QByteArray record(recordSize, '\0');
        int offset = 0;
        for (int i = 0; i < columns.size(); ++i) {
            char *at = record.data() + offset;
            const QVariant &value = row.at(i);
            offset += columns[i].length;
            if (value.isNull()) continue;
            switch (columns[i].type) {
            case pxfAlpha: {
                QByteArray text = value.toByteArray();
                PX_put_data_alpha(doc, at, columns[i].length, text.data());
                break;
            }
            case pxfShort: PX_put_data_short(doc, at, 2, short(value.toInt())); break;
            case pxfLong: PX_put_data_long(doc, at, 4, value.toInt()); break;
            case pxfNumber: PX_put_data_double(doc, at, 8, value.toDouble()); break;
            case pxfLogical: PX_put_data_byte(doc, at, 1, value.toBool() ? 1 : 0); break;
            case pxfDate:
                PX_put_data_long(doc, at, 4, int(value.toDate().toJulianDay() - 1721425));
                break;
            case pxfTime: PX_put_data_long(doc, at, 4, value.toTime().msecsSinceStartOfDay()); break;
            case pxfMemoBLOb: { // a memo short enough to sit in the record
                const QByteArray text = value.toByteArray();
                std::memcpy(at, text.constData(), text.size());
                qToLittleEndian<quint32>(quint32(text.size()), at + columns[i].length - 6);
                break;
            }
            }
        }
        if (PX_put_record(doc, record.data()) < 0) qFatal("PX_put_record");
    }
    PX_close(doc);
    PX_delete(doc);
    std::fclose(file);
}
} // namespace

class TestParadoxReader : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void cyrillicText_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cp866") << 866 << QByteArray("\x88\x8c\x9f") << QByteArray("\x8c\xae\xe1\xaa\xa2\xa0 \xf1\xf0")
                               << QString("ИМЯ|Москва ёЁ");
        QTest::newRow("cp1251") << 1251 << QByteArray("\xc8\xcc\xdf") << QByteArray("\xcc\xee\xf1\xea\xe2\xe0 \xb8\xa8")
                                << QString("ИМЯ|Москва ёЁ");
    }

    void cyrillicText()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath(QStringLiteral("cyr%1.db").arg(codePage));
        writeParadox(file, codePage, {{name, pxfAlpha, 20}}, {{QVariant(text)}});
        QCOMPARE(openedTableTexts(file).join(u'|'), expected);
    }

    void values()
    {
        const QString file = m_dir.filePath(QStringLiteral("values.db"));
        writeParadox(file, 1251,
                     {{"Name", pxfAlpha, 10}, {"Small", pxfShort, 2}, {"Big", pxfLong, 4}, {"Real", pxfNumber, 8},
                      {"Day", pxfDate, 4}, {"Flag", pxfLogical, 1}, {"At", pxfTime, 4}, {"Note", pxfMemoBLOb, 30}},
                     {{QByteArray("b"), 7, 100000, 2.5, QDate(2004, 3, 5), true, QTime(9, 7, 3), QByteArray("short memo")},
                      {QByteArray("a"), -3, 0, 0.0, QVariant(), false, QVariant(), QVariant()},
                      {QVariant(), QVariant(), QVariant(), QVariant(), QDate(2000, 1, 1), QVariant(), QVariant(), QVariant()}});
        QCOMPARE(openedTableTexts(file), (QStringList{"Name|Small|Big|Real|Day|Flag|At|Note",
                                             "b|7|100000|2,5|05.03.2004|True|09:07:03|short memo",
                                             "a|-3|0|0||False||",
                                             "||||01.01.2000|||"}));
        QCOMPARE(openedTableTexts(file, QStringLiteral("small")).mid(1).join(u'/').left(4), QStringLiteral("||||"));
        QCOMPARE(openedTableTexts(file, QStringLiteral("name")).at(3).left(2), QStringLiteral("b|"));
    }

    void truncatedFilesFail()
    {
        const QString good = m_dir.filePath(QStringLiteral("good.db"));
        QList<PxRow> rows;
        // Four full 2 KB blocks of 85 records: every cut below the end loses a record.
        for (int i = 0; i < 340; ++i) rows.append({QByteArray("row ") + QByteArray::number(i), i});
        writeParadox(good, 866, {{"Text", pxfAlpha, 20}, {"Number", pxfLong, 4}}, rows);
        const QByteArray bytes = readBytes(good);
        const QString cut = m_dir.filePath(QStringLiteral("cut.db"));
        for (qsizetype size = 16; size < bytes.size() - 2; size += bytes.size() / 40) {
            writeBytes(cut, bytes.left(size));
            TableSource source;
            source.setTableName(cut);
            const QString message = failureOf([&] { source.open(); });
            QVERIFY2(message.startsWith(QStringLiteral("Table1: ")), qPrintable(QString::number(size) + ": " + message));
        }
    }

    void damagedHeaders_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("expected");
        QTest::newRow("more records than blocks") << 0x06 << QByteArray("\x04\x00", 2) << "It is damaged: it holds 3 of its 4";
        QTest::newRow("first block beyond the file") << 0x0E << QByteArray("\x09\x00", 2) << "It is damaged";
        QTest::newRow("field count beyond the header") << 0x21 << QByteArray("\xff\x7f", 2) << "It is damaged";
        QTest::newRow("password") << 0x25 << QByteArray("\x01\x02\x03\x04", 4) << "protected by a password";
    }

    void damagedHeaders()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, patch);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath(QStringLiteral("patched.db"));
        writeParadox(file, 1251, {{"Text", pxfAlpha, 10}}, {{QByteArray("a")}, {QByteArray("b")}, {QByteArray("c")}});
        QByteArray bytes = readBytes(file);
        bytes.replace(offset, patch.size(), patch);
        writeBytes(file, bytes);
        TableSource source;
        source.setTableName(file);
        const QString message = failureOf([&] { source.open(); });
        QVERIFY2(message.startsWith(QStringLiteral("Table1: ")) && message.contains(expected), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestParadoxReader)
#include "test_paradox_reader.moc"
