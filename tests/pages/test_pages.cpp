/*
 * Checks skeletonPageLines and tablePageLines by comparing the lines they return with lines
 * written out in full, without opening a window. Line indices, counted from 0, are what the checks
 * rest on: in both pages 4 is the author, 6 the title and 8 the BODY tag, and the table page goes
 * on with its heading at 9, the table tag at 10 and the header row from 11. Some tests follow a
 * page further, through TextListFile::toBytes, to the bytes of the file. A line added to a builder
 * shifts these indices throughout.
 */
#include "text/text_list_file.h"
#include "pages/skeleton_page.h"
#include "pages/table_page.h"
#include <QtTest>

// QtTest runs each private slot as a test, except that a slot whose name ends in _data supplies
// the rows for the slot of the same name.
class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void skeletonWithStartTexts()
    {
        const QStringList lines = skeletonPageLines(SkeletonFields());
        const QStringList expected{
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
            "<HTML><HEAD>",
            "<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1251\">",
            "<meta name=\"keywords\" content=\"\">",
            "<meta name=\"author\" content=\"\">",
            "<meta name=\"generator\" content=\"Tagloom 2.0\">",
            "<title></title>",
            "</HEAD>",
            "<BODY BGCOLOR=\"#FFFFFF\", TEXT=\"#000000\", LINK=\"\", Background=\"\">",
            "</BODY>",
            "</HTML>",
        };
        QCOMPARE(lines, expected);
        const QList<int> fixedLengths{62, 12, 73, 33, -1, 45, -1, 7, -1, 7, 7};
        for (int i = 0; i < fixedLengths.size(); ++i)
            if (fixedLengths[i] >= 0)
                QCOMPARE(lines[i].size(), fixedLengths[i]);
        // toBytes ends the last line with CR LF too, hence the extra pair after the join. toLatin1
        // is enough because the expected lines are plain ASCII.
        QCOMPARE(TextListFile::toBytes(lines), expected.join("\r\n").toLatin1() + "\r\n");
    }

    void skeletonFieldsGoInVerbatim_data()
    {
        QTest::addColumn<SkeletonFields>("fields");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("all empty") << SkeletonFields{"", "", "", "", "", ""}
                                   << "<meta name=\"author\" content=\"\">" << "<title></title>"
                                   << "<BODY BGCOLOR=\"\", TEXT=\"\", LINK=\"\", Background=\"\">";
        // The texts go in as author, page colour, text colour, link colour, background picture and
        // title. Nothing is escaped or trimmed: the quote after red, the blank before it and the
        // one after фон.gif all stay.
        QTest::newRow("quote, angle, ampersand, cyrillic")
            << SkeletonFields{"Иван \"Ваня\"", " red\"", "<b>", "a&b", "фон.gif ", "<Привет>"}
            << "<meta name=\"author\" content=\"Иван \"Ваня\"\">" << "<title><Привет></title>"
            << "<BODY BGCOLOR=\" red\"\", TEXT=\"<b>\", LINK=\"a&b\", Background=\"фон.gif \">";
    }
    void skeletonFieldsGoInVerbatim()
    {
        QFETCH(SkeletonFields, fields);
        QFETCH(QString, author);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const QStringList lines = skeletonPageLines(fields);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[4], author);
        QCOMPARE(lines[6], title);
        QCOMPARE(lines[8], body);
    }

    void pageBytesAreWindows1251WithReferencesForTheRest()
    {
        SkeletonFields fields;
        fields.title = QString::fromUtf8("Дом \u263A 日");
        // The letters of Дом have windows-1251 bytes (C4, EE, EC), while the two signs have none
        // and become decimal references: 0x263A is 9786 and 0x65E5 is 26085.
        const QByteArray bytes = TextListFile::toBytes(skeletonPageLines(fields));
        QVERIFY(bytes.contains("<title>\xc4\xee\xec &#9786; &#26085;</title>\r\n"));
        QVERIFY(bytes.endsWith("</HTML>\r\n"));
    }

    void tableWithStartTexts()
    {
        const QStringList lines = tablePageLines(TablePageFields(), {"Name", "Age"}, {{"Ann", "30"}});
        const QStringList expected{
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
            "<HTML><HEAD>",
            "<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1251\">",
            "<meta name=\"keywords\" content=\"база данных, таблица, данные\">",
            "<meta name=\"author\" content=\"\">",
            "<meta name=\"generator\" content=\"Tagloom 2.0\">",
            "<title>База данных</title>",
            "</HEAD>",
            "<BODY BGCOLOR=\"#FFFFEE\" text=\"\">",
            "<H1><Center>База данных</Center></H1>",
            "<table border=\"1\" bordercolor=\"#000000\" width=\"\" cellpadding=\"10\" cellspacing=\"1\" "
            "align=\"center\" background=\"\">",
            "<tr>", "<th>Name</th>", "<th>Age</th>", "</tr>",
            "<tr>", "<td>Ann</td>", "<td>30</td>", "</tr>",
            "</table>", "</BODY>", "</HTML>",
        };
        QCOMPARE(lines, expected);
        QCOMPARE(lines[4].size(), 31);
    }

    void tableFieldsInTheirPlaces()
    {
        // The initialiser does not follow the page: the width is the eleventh text here but the
        // third attribute of the table tag. All twelve values differ, so two swapped fields would
        // show.
        TablePageFields f{"k", "t", "h", "bg.gif", "#111", "2", "#222", "left", "3", "4", "50%", "#333"};
        const QStringList lines = tablePageLines(f, {}, {});
        QCOMPARE(lines[3], QString("<meta name=\"keywords\" content=\"k\">"));
        QCOMPARE(lines[6], QString("<title>t</title>"));
        QCOMPARE(lines[8], QString("<BODY BGCOLOR=\"#111\" text=\"#333\">"));
        QCOMPARE(lines[9], QString("<H1><Center>h</Center></H1>"));
        QCOMPARE(lines[10], QString("<table border=\"2\" bordercolor=\"#222\" width=\"50%\" cellpadding=\"3\" "
                                    "cellspacing=\"4\" align=\"left\" background=\"bg.gif\">"));
    }

    void tableRowsAndCells_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QStringList>("rows"); // the lines from line 12 up to "</table>"
        QTest::newRow("empty table") << QStringList{"A", "B"} << QList<QStringList>{}
                                     << QStringList{"<tr>", "<th>A</th>", "<th>B</th>", "</tr>"};
        QTest::newRow("no fields") << QStringList{} << QList<QStringList>{{}, {}}
                                   << QStringList{"<tr>", "</tr>", "<tr>", "</tr>", "<tr>", "</tr>"};
        // Only a wholly empty text becomes "_". A "0" and a single blank stay as they are, and a
        // cell that really holds "_" looks the same as an empty one.
        QTest::newRow("empty and zero") << QStringList{"N", "V"} << QList<QStringList>{{"", "0"}, {" ", "_"}}
                                        << QStringList{"<tr>", "<th>N</th>", "<th>V</th>", "</tr>",
                                                       "<tr>", "<td>_</td>", "<td>0</td>", "</tr>",
                                                       "<tr>", "<td> </td>", "<td>_</td>", "</tr>"};
        QTest::newRow("verbatim names and texts")
            << QStringList{"a\"b", "<Имя>"} << QList<QStringList>{{"x & y", "<b>Пётр</b>"}}
            << QStringList{"<tr>", "<th>a\"b</th>", "<th><Имя></th>", "</tr>",
                           "<tr>", "<td>x & y</td>", "<td><b>Пётр</b></td>", "</tr>"};
    }
    void tableRowsAndCells()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QStringList>, records);
        QFETCH(QStringList, rows);
        const QStringList lines = tablePageLines(TablePageFields(), names, records);
        const qsizetype fieldCount = names.size(), recordCount = records.size();
        // The 16 are the 11 lines before the header row, that row's opening and closing tags, and
        // the three closing lines. Each record adds its cells and two tags: two fields and two
        // records give 16 + 2 + 2 * 4 = 26 lines, of which 26 - 14 = 12 are rows.
        QCOMPARE(lines.size(), 16 + fieldCount + recordCount * (fieldCount + 2));
        QCOMPARE(lines.mid(11, lines.size() - 14), rows);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"</table>", "</BODY>", "</HTML>"}));
    }
};

QTEST_GUILESS_MAIN(PagesTest)
#include "test_pages.moc"
