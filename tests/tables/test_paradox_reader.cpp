/*
 * Writes small Paradox tables with writeParadoxTable, reads them back through TableSource and
 * compares the texts shown. openedTableTexts gives the field names as its first entry and then one
 * entry a record, with the fields joined by |. The failure tests instead cut or patch the written
 * bytes and look at the message that open() fails with. The files share one temporary directory,
 * and initTestCase sets the Russian locale first, since the expected dates are in its form.
 */
#include "tables/table_source.h"
#include "base/date_time_texts.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "support/paradox_table_writer.h"
#include <cmath>
#include <limits>

using namespace ParadoxWrite;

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

    // Both rows expect the same text from different bytes, so only the code page given to the
    // table can lead to it. The letters ё and Ё lie outside the run of the others: F1 and F0 in
    // 866, B8 and A8 in 1251.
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
        writeParadoxTable(file, codePage, {{name, Alpha, 20}}, {{QVariant(text)}});
        QCOMPARE(openedTableTexts(file).join(u'|'), expected);
    }

    void values()
    {
        const QString file = m_dir.filePath(QStringLiteral("values.db"));
        // The second record keeps zero and empty apart: 0, 0.0 and false show as 0, 0 and False,
        // while QVariant() shows as nothing. The third has only a date, so its other fields must
        // read as empty.
        writeParadoxTable(file, 1251,
                     {{"Name", Alpha, 10}, {"Small", Short, 2}, {"Big", Long, 4}, {"Real", Number, 8},
                      {"Day", Date, 4}, {"Flag", Logical, 1}, {"At", Time, 4}, {"Note", Memo, 30}},
                     {{QByteArray("b"), 7, 100000, 2.5, QDate(2004, 3, 5), true, QTime(9, 7, 3), QByteArray("short memo")},
                      {QByteArray("a"), -3, 0, 0.0, QVariant(), false, QVariant(), QVariant()},
                      {QVariant(), QVariant(), QVariant(), QVariant(), QDate(2000, 1, 1), QVariant(), QVariant(), QVariant()}});
        QCOMPARE(openedTableTexts(file), (QStringList{"Name|Small|Big|Real|Day|Flag|At|Note",
                                             "b|7|100000|2,5|05.03.2004|True|09:07:03|short memo",
                                             "a|-3|0|0||False||",
                                             "||||01.01.2000|||"}));
        // Empty keys come first, so the record with only a date leads, and its four empty fields
        // before the date give ||||. The field is named small here and Small in the table: case
        // does not matter.
        QCOMPARE(openedTableTexts(file, QStringLiteral("small")).mid(1).join(u'/').left(4), QStringLiteral("||||"));
        QCOMPARE(openedTableTexts(file, QStringLiteral("name")).at(3).left(2), QStringLiteral("b|"));
    }

    // Every value type, with numbers of both signs and fields declared longer
    // than their type (which once overflowed a buffer); offsets after them stay right.
    void valueTypes_data()
    {
        QTest::addColumn<QList<ParadoxColumn>>("columns");
        QTest::addColumn<QList<ParadoxRow>>("rows");
        QTest::addColumn<QStringList>("expected");
        // A timestamp is a count of milliseconds with 1 January of year 1, Julian day 1721426, as
        // day 1. The 34203000 is 9 h 30 min 3 s: 32400000 + 1800000 + 3000.
        const double at930 = (QDate(2004, 3, 5).toJulianDay() - 1721425) * 86400000.0 + 34203000.0;
        QTest::newRow("numbers") << QList<ParadoxColumn>{{"Price", Currency, 8}, {"Id", AutoInc, 4}, {"Real", Number, 8}}
                                 << QList<ParadoxRow>{{-12.25, 1, -0.5}, {1e6, 2147483647, 3.0}}
                                 << QStringList{"Price|Id|Real", "-12,25|1|-0,5", "1000000|2147483647|3"};
        // The values need 8 bytes of the 12 declared. After must be looked for past 3 × 12 = 36
        // bytes; stepping by 8 would look at byte 24 and miss the tail.
        QTest::newRow("numbers declared 12 bytes long")
            << QList<ParadoxColumn>{{"N", Number, 12}, {"C", Currency, 12}, {"T", Timestamp, 12}, {"After", Alpha, 5}}
            << QList<ParadoxRow>{{2.5, -7.0, at930, QByteArray("tail")}}
            << QStringList{"N|C|T|After", "2,5|-7|05.03.2004 09:30:03|tail"};
        QTest::newRow("bcd") << QList<ParadoxColumn>{{"Sum", Bcd, 2}, {"Next", Short, 2}}
                             << QList<ParadoxRow>{{QByteArray("1234.5"), 1}, {QByteArray("-0.07"), -2}, {QVariant(), 3}}
                             << QStringList{"Sum|Next", "1234,5|1", "-0,07|-2", "|3"};
        // A value that is not a number, infinite, too large or negative is no moment and shows
        // nothing; the number beside it shows that the record is still read.
        QTest::newRow("timestamps") << QList<ParadoxColumn>{{"At", Timestamp, 8}, {"N", Short, 2}}
                                    << QList<ParadoxRow>{{at930, 1},
                                                         {std::numeric_limits<double>::quiet_NaN(), 2},
                                                         {1e300, 3},
                                                         {-at930, 4},
                                                         {std::numeric_limits<double>::infinity(), 5}}
                                    << QStringList{"At|N", "05.03.2004 09:30:03|1", "|2", "|3", "|4", "|5"};
        QTest::newRow("binary fields show nothing")
            << QList<ParadoxColumn>{{"Pic", Graphic, 10}, {"Raw", Bytes, 4}, {"Flag", Logical, 1}}
            << QList<ParadoxRow>{{QByteArray("picture bytes"), QByteArray("\1\2\3\4"), false}}
            << QStringList{"Pic|Raw|Flag", "||False"};
    }

    void valueTypes()
    {
        QFETCH(QList<ParadoxColumn>, columns);
        QFETCH(QList<ParadoxRow>, rows);
        QFETCH(QStringList, expected);
        const QString file = m_dir.filePath(QStringLiteral("types.db"));
        writeParadoxTable(file, 1251, columns, rows);
        QCOMPARE(openedTableTexts(file), expected);
    }

    // Memos too long for their record come from the .MB file; when it is
    // missing or does not hold them, the record's leader stands in.
    void memos_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("memoBlocks");
        QTest::addColumn<QString>("damage"); // "", "missing" or "cut"
        QTest::addColumn<QString>("expected");
        const QString whole = QStringLiteral("Москва|end|") + QString(300, u'x') + QStringLiteral("|Пермь");
        // Ten bytes of a memo field go to its reference to the .MB file, the rest to the leader: a
        // length of 20 leaves 10 letters, a length of 14 leaves 4, hence Перм. Москва (6) and end
        // (3) fit whole and do not need the .MB file.
        const QString leaders = QStringLiteral("Москва|end|xxxxxxxxxx|Перм");
        QTest::newRow("sub-allocated block") << "memo.db" << int(MemoBlocks::SubAllocated) << "" << whole;
        QTest::newRow("single-memo block") << "memo.db" << int(MemoBlocks::SingleBlock) << "" << whole;
        QTest::newRow("upper-case names") << "MEMO.DB" << int(MemoBlocks::SubAllocated) << "" << whole;
        QTest::newRow("missing .MB") << "memo.db" << int(MemoBlocks::SubAllocated) << "missing" << leaders;
        QTest::newRow("cut .MB") << "memo.db" << int(MemoBlocks::SingleBlock) << "cut" << leaders;
        QTest::newRow("wrong block type") << "memo.db" << int(MemoBlocks::SubAllocated) << "type" << leaders;
    }

    void memos()
    {
        QFETCH(QString, fileName);
        QFETCH(int, memoBlocks);
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        QDir(m_dir.path()).mkdir(QStringLiteral("memos"));
        const QString file = m_dir.filePath(QStringLiteral("memos/") + fileName);
        const QString memoFile = file.left(file.size() - 2) + (fileName.endsWith(QStringLiteral("DB")) ? "MB" : "mb");
        writeParadoxTable(file, 1251, {{"Note", Memo, 20}, {"Fmt", FormattedMemo, 14}},
                          {{QByteArray("\xcc\xee\xf1\xea\xe2\xe0"), QByteArray("end")},
                           {QByteArray(300, 'x'), QByteArray("\xcf\xe5\xf0\xec\xfc")}},
                          MemoBlocks(memoBlocks));
        // Without this check the row that removes the .MB file would also pass if none had been
        // written.
        QVERIFY(QFile::exists(memoFile));
        if (damage == QLatin1String("missing")) QFile::remove(memoFile);
        if (damage == QLatin1String("cut")) writeBytes(memoFile, readBytes(memoFile).left(4096 + 100));
        // Only the byte at 4096 changes, so the memo's text is still in the file and the reader
        // must turn it down by the block's type.
        if (damage == QLatin1String("type")) writeBytes(memoFile, readBytes(memoFile).replace(4096, 1, "\x02"));
        QCOMPARE(openedTableTexts(file).mid(1).join(u'|'), expected);
        // Otherwise the exists check above could be met by the file of an earlier row.
        QFile::remove(memoFile);
    }

    // Ordered reads seek record by record across every block.
    void orderAcrossBlocks()
    {
        const QString file = m_dir.filePath(QStringLiteral("order.db"));
        QList<ParadoxRow> rows;
        QStringList expected{"Key|Text"};
        // 7 and 340 share no factor, so each key from 0 to 339 comes once, and neighbours in key
        // order lie far apart in the file. Key 1 belongs to record 243, as 243 × 7 = 1701 = 5 ×
        // 340 + 1; key 2 belongs to record 146. At 24 bytes a record the table fills four blocks
        // of 85.
        for (int i = 0; i < 340; ++i) rows.append({(i * 7) % 340, QByteArray("r") + QByteArray::number(i)});
        for (int key = 0; key < 340; ++key)
            expected.append(QStringLiteral("%1|r%2").arg(key).arg((key * 243) % 340)); // 243 × 7 ≡ 1 (mod 340)
        writeParadoxTable(file, 1251, {{"Key", Long, 4}, {"Text", Alpha, 20}}, rows);
        QCOMPARE(openedTableTexts(file, QStringLiteral("key")), expected);
    }

    // Older files keep their field list elsewhere in the header.
    void fileVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("3.0") << 3;
        QTest::newRow("3.5") << 4;
        QTest::newRow("4.x") << 9;
        QTest::newRow("5.x") << 0x0B;
        QTest::newRow("7.x") << 0x0C;
    }

    void fileVersions()
    {
        QFETCH(int, version);
        const QString file = m_dir.filePath(QStringLiteral("version.db"));
        writeParadoxTable(file, 1251, {{"\xc8\xec\xff", Alpha, 12}, {"Count", Short, 2}},
                          {{QByteArray("\xcc\xee\xf1\xea\xe2\xe0"), 12}}, MemoBlocks::SubAllocated, version);
        QCOMPARE(openedTableTexts(file), (QStringList{"Имя|Count", "Москва|12"}));
    }

    void truncatedFilesFail()
    {
        const QString good = m_dir.filePath(QStringLiteral("good.db"));
        QList<ParadoxRow> rows;
        // Four full 2 KB blocks of 85 records: every cut below the end loses a record.
        for (int i = 0; i < 340; ++i) rows.append({QByteArray("row ") + QByteArray::number(i), i});
        writeParadoxTable(good, 866, {{"Text", Alpha, 20}, {"Number", Long, 4}}, rows);
        const QByteArray bytes = readBytes(good);
        const QString cut = m_dir.filePath(QStringLiteral("cut.db"));
        // A record takes 24 bytes, so 85 of them and the 6-byte block header fill 2046 of 2048
        // bytes. The last 2 bytes of the file hold no record data, and a cut that loses only those
        // need not fail; the loop stops before it.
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
        // Numbers in the header are little-endian, so 04 00 is 4 records against the 3 written,
        // and FF 7F is 32767 fields. Patches with a zero byte need their length given, as the
        // literal alone would end there.
        QTest::newRow("more records than blocks") << 0x06 << QByteArray("\x04\x00", 2) << "It is damaged: it holds 3 of its 4";
        QTest::newRow("first block beyond the file") << 0x0E << QByteArray("\x09\x00", 2) << "It is damaged";
        QTest::newRow("field count beyond the header") << 0x21 << QByteArray("\xff\x7f", 2) << "It is damaged";
        QTest::newRow("fields longer than a record") << 0x00 << QByteArray("\x05\x00", 2) << "do not fit in a record";
        // Filling the header up to 0x800 with x leaves no zero byte to end a name.
        QTest::newRow("field names cut short") << 0x187 << QByteArray(0x800 - 0x187, 'x') << "field names are cut short";
        QTest::newRow("field of no length") << 0x79 << QByteArray("\x00", 1) << "field list is damaged";
        QTest::newRow("password") << 0x25 << QByteArray("\x01\x02\x03\x04", 4) << "protected by a password";
    }

    void damagedHeaders()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, patch);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath(QStringLiteral("patched.db"));
        writeParadoxTable(file, 1251, {{"Text", Alpha, 10}}, {{QByteArray("a")}, {QByteArray("b")}, {QByteArray("c")}});
        QByteArray bytes = readBytes(file);
        // The patch replaces as many bytes as it has, so the offsets behind it and the file size
        // stay the same.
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
