/*
 * Builds dBASE and FoxPro tables byte by byte, writes them to disk and checks what TableSource
 * reads from them, or how it fails. DbfFixture lays out the table, and MemoCase pairs one with the
 * bytes of its memo file. The damage cases start from the FoxPro pair and cut or patch it, so
 * their offsets depend on the layout that foxProMemo and DbfFixture::bytes give. Expected texts
 * rely on the Russian locale set in initTestCase.
 */
#include "tables/table_source.h"
#include "base/date_time_texts.h"
#include "support/table_fixtures.h"
#include "support/scripted_seams.h"
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray le64(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray doubleBytes(double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A table of one memo field and one text field, with its memo file's bytes.
struct MemoCase {
    DbfFixture table;
    QByteArray memo;
};

// The memo field holds a block number as right-aligned digits, and blanks mean no memo. Blocks are
// 512 bytes: 4 bytes of header and 508 zeros fill block 0, so the text of block 1 starts at 512.
// No length is stored; two 0x1A bytes end the text.
MemoCase dbase3Memo()
{
    MemoCase c;
    c.table.version = 0x83;
    c.table.fields = {{"NOTE", 'M', 10}, {"ID", 'C', 2}};
    c.table.records = {" " + padded("1", 10, ' ', true) + "a1", " " + padded("", 10) + "a2"};
    c.memo = le32(2) + QByteArray(508, '\0') + QByteArray("first line\r\nsecond\x1a\x1a");
    return c;
}

// Here the header states the block size: after 4 + 16 bytes it stands at offset 20, lowest byte
// first, so 00 02 is 512. A block opens with FF FF 08 00 and a length that counts these eight
// bytes too, so 18 bytes of text give 26. Block number 0 means no memo.
MemoCase dbase4Memo()
{
    MemoCase c;
    c.table.version = 0x8B;
    c.table.fields = {{"NOTE", 'M', 10}, {"ID", 'C', 2}};
    c.table.records = {" " + padded("1", 10, ' ', true) + "a1", " " + padded("0", 10, ' ', true) + "a2"};
    QByteArray header = le32(2) + QByteArray(16, '\0') + QByteArray("\x00\x02", 2); // block size 512
    header += QByteArray(512 - header.size(), '\0');
    const QByteArray text = "first line\r\nsecond";
    c.memo = header + QByteArray("\xff\xff\x08\x00", 4) + le32(quint32(text.size() + 8)) + text;
    return c;
}

// Version 0x30 keeps the block number as four binary bytes, not digits. The memo file is highest
// byte first, unlike the table: 00 40 at offset 6 is 64, so block 8 starts at 8 * 64 = 512, right
// behind the header. The length, 18, leaves out the eight bytes before the text. Together these 26
// bytes fit one block, so the next free one is 9.
MemoCase foxProMemo()
{
    MemoCase c;
    c.table.version = 0x30;
    c.table.languageDriver = 0xC9;
    c.table.fields = {{"NOTE", 'M', 4}, {"ID", 'C', 2}};
    c.table.records = {" " + le32(8) + "a1", " " + le32(0) + "a2"};
    QByteArray header = be32(9) + QByteArray(2, '\0') + QByteArray("\x00\x40", 2); // 64-byte blocks
    header += QByteArray(512 - header.size(), '\0');
    const QByteArray text = "first line\r\nsecond";
    c.memo = header + be32(1) + be32(quint32(text.size())) + text;
    return c;
}
} // namespace

class TestDbfReader : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;

private:
    QTemporaryDir m_dir;
    int m_serial = 0;

    // A new folder for each case, so that memo files never meet.
    QString freshFolder()
    {
        const QString folder = m_dir.filePath(QString::number(++m_serial));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void codePages_data()
    {
        QTest::addColumn<int>("languageDriver");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // The field name is written in the same code page as the text, so both are checked. Byte
        // 0xE9 tells two of the pages below apart: é in cp1252, Θ in cp437.
        QTest::newRow("cp866 (dBASE)") << 0x26 << QByteArray("\x88\x8c\x9f") << QByteArray("\x8c\xae\xe1\xaa\xa2\xa0 \xf1")
                                       << QString("ИМЯ|Москва ё");
        QTest::newRow("cp866 (FoxPro)") << 0x65 << QByteArray("\x88\x8c\x9f") << QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2")
                                        << QString("ИМЯ|Привет");
        QTest::newRow("cp1251") << 0xC9 << QByteArray("\xc8\xcc\xdf") << QByteArray("\xcc\xee\xf1\xea\xe2\xe0 \xb8")
                                << QString("ИМЯ|Москва ё");
        QTest::newRow("unstated: windows-1251") << 0 << QByteArray("\xc8\xcc\xdf")
                                                << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << QString("ИМЯ|Привет");
        QTest::newRow("cp1252") << 0x03 << QByteArray("NAME") << QByteArray("caf\xe9 \x80") << QString("NAME|café €");
        QTest::newRow("cp437") << 0x01 << QByteArray("NAME") << QByteArray("\x82t\xe9") << QString("NAME|étΘ");
    }

    void codePages()
    {
        QFETCH(int, languageDriver);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        DbfFixture table;
        table.languageDriver = quint8(languageDriver);
        table.fields = {{name, 'C', 20}};
        table.records = {" " + padded(text, 20)};
        const QString file = freshFolder() + "/t.dbf";
        writeBytes(file, table.bytes());
        const QStringList lines = openedTableTexts(file);
        // One field and one record make two lines, so the join gives the name, "|" and the text.
        // The blanks that fill the text up to 20 bytes must be gone.
        QCOMPARE(lines.join(u'|'), expected);
    }

    void valuesAndDeletedRecords()
    {
        DbfFixture table;
        table.version = 0x30; // Visual FoxPro, for its binary types
        table.fields = {{"TEXT", 'C', 6},  {"WHOLE", 'N', 5},  {"REAL", 'N', 7, 2}, {"DAY", 'D', 8},
                        {"FLAG", 'L', 1},  {"COUNT", 'I', 4},  {"MONEY", 'Y', 8},   {"WHEN", 'T', 8},
                        {"RATIO", 'B', 8}, {"FLOAT", 'F', 6, 1}};
        // Joins the values in the order of table.fields, each at its field's width.
        // DbfFixture::bytes stops the program unless a record has 1 + 61 = 62 bytes here, so a
        // change to the fields needs one here too.
        auto row = [](const QByteArray &mark, const QByteArray &text, const QByteArray &whole, const QByteArray &real,
                      const QByteArray &day, char flag, qint32 count, qint64 money, qint32 julian, qint32 ms,
                      double ratio, const QByteArray &floating) {
            return mark + padded(text, 6) + padded(whole, 5, ' ', true) + padded(real, 7, ' ', true)
                + padded(day, 8) + QByteArray(1, flag) + le32(quint32(count)) + le64(money)
                + le32(quint32(julian)) + le32(quint32(ms)) + doubleBytes(ratio) + padded(floating, 6, ' ', true);
        };
        // WHEN holds a Julian day number and then the milliseconds since midnight, so 13 * 3600000
        // + 1000 is 13:00:01.
        const qint32 julian = qint32(QDate(2004, 3, 5).toJulianDay());
        table.records = {
            row(" ", "ab  ", "42", "12.50", "20040305", 'T', -7, 123450000, julian, 13 * 3600000 + 1000, 0.25, "1.5"),
            row("*", "gone", "1", "1.00", "20000101", 'F', 1, 0, 0, 0, 0, "0"),
            row(" ", "", "0", "", "", 'F', 0, 0, 0, 0, 0, ""),
            row(" ", " x", "", "-0.05", "00000000", '?', 0, -5, julian, 0, -1e20, "*****"),
        };
        const QString file = freshFolder() + "/values.dbf";
        writeBytes(file, table.bytes());
        // The record marked "*" is left out. MONEY counts ten-thousandths, so 123450000 reads
        // 12345 and -5 reads -0,0005. Blank numbers, a date of zeros, the flag "?" and a zero WHEN
        // read as empty; a time of midnight is not shown, and asterisks in a number field stay as
        // text.
        QCOMPARE(openedTableTexts(file), (QStringList{
            "TEXT|WHOLE|REAL|DAY|FLAG|COUNT|MONEY|WHEN|RATIO|FLOAT",
            "ab|42|12,5|05.03.2004|True|-7|12345|05.03.2004 13:00:01|0,25|1,5",
            "|0|||False|0|0||0|",
            " x||-0,05|||0|-0,0005|05.03.2004|-1e+20|*****",
        }));
        // Ordering reads the values in their types: numbers, then dates, stably.
        QCOMPARE(openedTableTexts(file, QStringLiteral("whole")).mid(1, 3).join(u'/'),
                 QStringLiteral(" x||-0,05|||0|-0,0005|05.03.2004|-1e+20|*****/|0|||False|0|0||0|/"
                                "ab|42|12,5|05.03.2004|True|-7|12345|05.03.2004 13:00:01|0,25|1,5"));
        // Two records have no day and come first. REAL decides between them, with the blank one
        // before -0,05; section keeps these two lines and drops the third.
        QCOMPARE(openedTableTexts(file, QStringLiteral("DAY;REAL")).mid(1, 3).join(u'/').section(u'/', 0, 1),
                 QStringLiteral("|0|||False|0|0||0|/ x||-0,05|||0|-0,0005|05.03.2004|-1e+20|*****"));
    }

    void memos_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("memoName");
        QTest::newRow("dBASE III .dbt") << 0 << "t.dbt";
        QTest::newRow("dBASE IV .dbt, letter case differs") << 1 << "T.DBT";
        QTest::newRow("FoxPro .fpt") << 2 << "t.FPT";
    }

    void memos()
    {
        QFETCH(int, which);
        QFETCH(QString, memoName);
        const MemoCase c = which == 0 ? dbase3Memo() : which == 1 ? dbase4Memo() : foxProMemo();
        const QString folder = freshFolder();
        writeBytes(folder + "/t.dbf", c.table.bytes());
        writeBytes(folder + "/" + memoName, c.memo);
        QCOMPARE(openedTableTexts(folder + "/t.dbf"), (QStringList{"NOTE|ID", "first line\r\nsecond|a1", "|a2"}));

        // Without its memo file the table cannot be read.
        QFile::remove(folder + "/" + memoName);
        TableSource source;
        source.setTableName(folder + "/t.dbf");
        const QString message = failureOf([&] { source.open(); tableTexts(source); });
        QVERIFY2(message.startsWith("Table1: Cannot find the memo file"), qPrintable(message));
    }

    void truncatedFilesFail()
    {
        const MemoCase c = foxProMemo();
        const QString folder = freshFolder();
        // 375 bytes: a header of 360, two records of 7 and the end mark. The cuts run from 6 to
        // 372 in steps of 3, so they fall in the header and in both records.
        const QByteArray table = c.table.bytes();
        const QString file = folder + "/t.dbf";
        writeBytes(folder + "/t.fpt", c.memo);
        // Every cut of the table, except the end-of-file mark alone, gives an error
        // (the first five bytes alone still read as a line of text).
        for (qsizetype size = 6; size < table.size() - 1; size += 3) {
            writeBytes(file, table.left(size));
            TableSource source;
            source.setTableName(file);
            const QString message = failureOf([&] { source.open(); tableTexts(source); });
            QVERIFY2(message.startsWith("Table1: "), qPrintable(QString::number(size) + ": " + message));
        }
        // Every cut of the memo file likewise.
        writeBytes(file, table);
        // The memo file has 512 + 26 = 538 bytes, so the cuts go from an empty file to 535 bytes,
        // which lacks the last three letters of the text.
        for (qsizetype size = 0; size < c.memo.size(); size += 5) {
            writeBytes(folder + "/t.fpt", c.memo.left(size));
            TableSource source;
            source.setTableName(file);
            const QString message = failureOf([&] { source.open(); tableTexts(source); });
            QVERIFY2(message.startsWith("Table1: "), qPrintable(QString::number(size) + ": " + message));
        }
    }

    void damagedHeaders_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("expected");
        QTest::newRow("header longer than file") << 8 << QByteArray("\xff\x7f", 2) << "is damaged";
        // Sets the record length to 3, where the deletion mark and the fields take 1 + 4 + 2 = 7.
        QTest::newRow("fields longer than record") << 10 << QByteArray("\x03\x00", 2) << "is damaged";
        QTest::newRow("more records than the file holds") << 4 << QByteArray("\x10\x00\x00\x00", 4) << "is damaged";
        // This offset is only a sign that damagedHeaders swaps for the real place. The patch makes
        // the block number 255, and 255 * 64 = 16320 lies beyond the 538 bytes of the memo file.
        QTest::newRow("memo block beyond the memo file") << 32 * 4 + 1 << QByteArray("\xff\x00", 2) << "is damaged";
    }

    void damagedHeaders()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, patch);
        QFETCH(QString, expected);
        const MemoCase c = foxProMemo();
        const QString folder = freshFolder();
        QByteArray table = c.table.bytes();
        // The header, two descriptors, the mark after them and 263 zeros make 360, where the first
        // record begins. Its deletion mark takes one byte, so the block number is at 361.
        if (offset == 32 * 4 + 1) offset = 32 + 32 * 2 + 1 + 263 + 1; // the first record's memo block
        table.replace(offset, patch.size(), patch);
        writeBytes(folder + "/t.dbf", table);
        writeBytes(folder + "/t.fpt", c.memo);
        TableSource source;
        source.setTableName(folder + "/t.dbf");
        const QString message = failureOf([&] { source.open(); tableTexts(source); });
        QVERIFY2(message.startsWith("Table1: ") && message.contains(expected), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestDbfReader)
#include "test_dbf_reader.moc"
