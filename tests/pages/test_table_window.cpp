/*
 * Drives the table page window from the choice of a table to the bytes of the written page.
 * Button1 runs the whole path: open dialog, table choice if the file holds several, a read that a
 * progress object can stop, save dialog, write. ScriptedSeams answers the file dialogs in that
 * order and records the requests, so for a single click one request means that the run ended
 * before the save dialog. Many tests share the folder m_dir, so a page whose absence is checked
 * there needs a name that no test writes.
 */
#include "text/text_list_file.h"
#include "pages/labeled_edit.h"
#include "pages/table_page_window.h"
#include "base/date_time_texts.h"
#include "support/scripted_seams.h"
#include "support/table_fixtures.h"
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <unistd.h>

namespace {
// The recursive part has no end condition, so the view yields 1, 2, 3 and so on for ever, and each
// record can be handed out as soon as it is counted. Only a cancel or the page limit ends a read
// of it.
const QString endlessView = QStringLiteral(
    "CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c");

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const QByteArray &name)
{
    // The figure stands in a line such as "VmRSS:   2048 kB": the text after the colon is trimmed,
    // its first word 2048 is taken, and times 1024 it gives 2097152. A file that does not open or
    // a name that is not found gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // Files under /proc report size 0, so the loop goes on until a read brings nothing. A blank
    // line would not end it, since it still holds its newline.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak of resident memory (VmHWM) again from what is resident now.
void resetPeakMemory()
{
    // If the file cannot be opened nothing happens, and VmHWM keeps the highest value since the
    // process began, earlier tests included.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}
} // namespace

// m_seams lives as long as the test object and carries the time locale set in initTestCase. Tests
// that queue answers or read records make seams of their own, declared before the form so that
// they outlive it.
class TableWindowTest : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;
private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The lines of the page written to the save path by one generate.
    static QStringList generated(TForm6 &form, ScriptedSeams &seams, const QString &table, const QString &page)
    {
        // The assignment drops answers left over from before. Their order matters: the open dialog
        // takes the first and the save dialog the second. A message box is only logged here, so
        // the caller has to check for it.
        seams.files.answers = {table, page};
        form.Button1->click();
        if (!seams.boxes.shown.isEmpty())
            qWarning() << "shown:" << seams.boxes.shown.last().text;
        return TextListFile::read(page);
    }
    // The lines from the header row on, without the closing three.
    static QStringList rows(const QStringList &lines) { return lines.mid(11, lines.size() - 14); }

private slots:
    void initTestCase()
    {
        // QtTest runs initTestCase before the other tests and skips them if it fails, as it must
        // when there is no folder to write to. The locale is fixed so that it does not follow the
        // machine's settings.
        QVERIFY(m_dir.isValid());
        m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void startsWithItsFieldsInTwoColumns()
    {
        TForm6 form;
        QVERIFY(!form.isVisible());
        QCOMPARE(form.windowTitle(), QString("Генерация веб-страниц на основе баз данных"));
        // LE14 names the field that the records are ordered by, and it starts as "Deu". A table
        // without such a field cannot be turned into a page until LE14 changes, which is why many
        // tests below clear it or name a field of their own table.
        const QList<QStringList> expected{
            {"LE1", "Ключевые слова", "база данных, таблица, данные"},
            {"LE2", "Заголовок документа", "База данных"},
            {"LE3", "Заголовок таблицы", "База данных"},
            {"LE4", "URL рисунка - фона таблицы", ""},
            {"LE5", "Цвет фона таблицы", "#FFFFEE"},
            {"LE6", "Толщина рамки", "1"},
            {"LE7", "Цвет рамки", "#000000"},
            {"LE8", "Выравнивание таблицы", "center"},
            {"LE9", "Расстояние от текста в ячейке до рамки", "10"},
            {"LE10", "Расстояние между ячейками", "1"},
            {"LE11", "Ширина ячеек в пикселах, процентах", ""},
            {"LE12", "Цвет фона документа", "#FFFFEE"},
            {"LE13", "URL рисунка-фона документа", ""},
            {"LE14", "Фильтровать таблицу по полю:", "Deu"},
            {"LE15", "Цвет букв документа", ""}};
        for (const QStringList &row : expected) {
            auto *field = form.findChild<TLabeledEdit *>(row[0]);
            QVERIFY2(field, qPrintable(row[0]));
            QCOMPARE(field->editLabel()->text(), row[1]);
            QCOMPARE(field->text(), row[2]);
        }
        QCOMPARE(form.Button1->text(), QString("Генерировать веб-страницу"));
        QCOMPARE(form.Button2->text(), QString("Просмотреть веб-страницу"));
        QCOMPARE(form.Button3->text(), QString("Очистить всё"));
        QCOMPARE(form.BitBtn1->text(), QString("OK"));

        form.show();
        // The window has to be shown first, since that lays it out. Each list runs from top to
        // bottom: within a column x stays equal and y grows. The second column must begin to the
        // right of the middle of the first column's top field.
        const QList<QList<QWidget *>> columns{
            {form.LE1, form.LE2, form.LE12, form.LE13, form.LE15, form.LE5, form.LE3, form.Button1, form.Button2},
            {form.LE4, form.LE6, form.LE7, form.LE8, form.LE9, form.LE10, form.LE11, form.LE14, form.Button3}};
        for (const auto &column : columns)
            for (int i = 1; i < column.size(); ++i) {
                QCOMPARE(column[i]->x(), column[0]->x());
                QVERIFY(column[i]->y() > column[i - 1]->y());
            }
        QVERIFY(columns[1][0]->x() > columns[0][0]->x() + columns[0][0]->width() / 2);
        QVERIFY(form.BitBtn1->y() > form.Button2->y() && form.BitBtn1->y() > form.Button3->y());
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
    }

    void longFieldTextsOpenAtTheirStart()
    {
        TForm6 form;
        form.LE2->setText(QStringLiteral("Очень длинный заголовок документа, который не помещается в поле целиком"));
        form.show();
        QApplication::setActiveWindow(&form);
        // QLineEdit's setText puts the cursor at the end, which would scroll a text wider than the
        // box to its tail. LE1 is checked with the focus and LE2 without it, as taking the focus
        // must not move the view either.
        form.LE1->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (TLabeledEdit *field : {form.LE1, form.LE2}) {
            auto *edit = field->findChild<QLineEdit *>();
            QCOMPARE(edit->cursorPosition(), 0);
            // The first character shows at the box's left edge.
            QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)), 0);
        }
    }

    void generateReadsTheTableAndWritesThePage()
    {
        ScriptedSeams seams;
        const QString table = path("people.csv");
        writeBytes(table, "Name;Age;Note\r\nBob;30;\r\nAnn;0;x\r\n");
        TForm6 form;
        // Bob stands first in the file, but ordered by age Ann with 0 comes before Bob with 30.
        // The small letters also check that the field Age is found whatever the case.
        form.LE14->setText("age");
        // These two fields get a word found nowhere else, so the check for "marker" below can tell
        // that neither text reaches the page. The BODY colour stays #FFFFEE, which LE5 still
        // holds.
        form.LE12->setText("LE12 marker");
        form.LE13->setText("LE13 marker");
        const QStringList lines = generated(form, seams, table, path("people.html"));
        QVERIFY(seams.boxes.shown.isEmpty());
        QCOMPARE(lines.size(), 16 + 3 + 2 * (3 + 2));
        QCOMPARE(lines[3], QString("<meta name=\"keywords\" content=\"база данных, таблица, данные\">"));
        QCOMPARE(lines[8], QString("<BODY BGCOLOR=\"#FFFFEE\" text=\"\">"));
        QCOMPARE(lines[10], QString("<table border=\"1\" bordercolor=\"#000000\" width=\"\" cellpadding=\"10\" "
                                    "cellspacing=\"1\" align=\"center\" background=\"\">"));
        // With 3 fields and 2 records the page has 29 lines, of which rows() keeps 29 - 14 = 15:
        // five for the header row and five for each record.
        QCOMPARE(rows(lines), (QStringList{"<tr>", "<th>Name</th>", "<th>Age</th>", "<th>Note</th>", "</tr>",
                                           "<tr>", "<td>Ann</td>", "<td>0</td>", "<td>x</td>", "</tr>",
                                           "<tr>", "<td>Bob</td>", "<td>30</td>", "<td>_</td>", "</tr>"}));
        QVERIFY(!lines.join("").contains("marker"));

        const FileChoiceRequest &open = seams.files.requests[0];
        QVERIFY(!open.save);
        QCOMPARE(open.nameFilters, (QStringList{"Все виды баз данных (*.mdb *.db *.dbf *.xml *.sqlite *.sqlite3 *.csv *.txt)",
                                                "*.MDB (*.mdb)", "*.DB (*.db)", "*.DBF (*.dbf)", "*.XML (*.xml)",
                                                "Базы данных SQLite (*.sqlite *.sqlite3 *.db)",
                                                "Таблицы CSV (*.csv *.txt)", "Все файлы (*)"}));
        QCOMPARE(open.defaultSuffix, QString("db"));
        const FileChoiceRequest &save = seams.files.requests[1];
        QVERIFY(save.save);
        QCOMPARE(save.nameFilters, (QStringList{"Все виды веб-страниц (*.html *.htm *.shtml *.xml)",
                                                "*.HTML (*.html)", "*.HTM (*.htm)", "*.SHTML (*.shtml)",
                                                "*.XML (*.xml)", "Все файлы (*)"}));
        QCOMPARE(save.defaultSuffix, QString("html"));
        // Bob's empty note is passed as an empty text, because tablePageLines itself writes the
        // "_". Comparing whole files ties the button to the page builder and to toBytes, so a
        // change in one of them alone cannot pass.
        QCOMPARE(TextListFile::readBytes(path("people.html")),
                 TextListFile::toBytes(tablePageLines(form.fields(), {"Name", "Age", "Note"},
                                                      {{"Ann", "0", "x"}, {"Bob", "30", ""}})));
    }

    // Each entry of both dialogs, read by Qt's own file dialog, lists the files it names.
    void dialogFiltersListFiles()
    {
        QTemporaryDir folder;
        const QStringList files{"a.mdb", "b.db", "c.dbf", "d.xml", "e.sqlite", "f.sqlite3", "g.csv", "h.txt",
                                "p.html", "q.htm", "r.shtml", "z.bin"};
        for (const QString &name : files) writeBytes(folder.filePath(name), "x");
        TForm6 form;
        // Each pair holds a dialog's filters and, at the same index, the files that filter has to
        // list. b.db is wanted under both the *.DB and the SQLite entry, and the last entry of
        // each dialog lists all twelve files.
        const QList<QPair<QStringList, QList<QStringList>>> expected{
            {form.OpenDialog1.nameFilters(),
             {{"a.mdb", "b.db", "c.dbf", "d.xml", "e.sqlite", "f.sqlite3", "g.csv", "h.txt"}, {"a.mdb"}, {"b.db"},
              {"c.dbf"}, {"d.xml"}, {"b.db", "e.sqlite", "f.sqlite3"}, {"g.csv", "h.txt"}, files}},
            {form.SaveDialog1.nameFilters(),
             {{"d.xml", "p.html", "q.htm", "r.shtml"}, {"p.html"}, {"q.htm"}, {"r.shtml"}, {"d.xml"}, files}}};
        for (const auto &[filters, listed] : expected) {
            QCOMPARE(filters.size(), listed.size());
            QFileDialog dialog(nullptr, QString(), folder.path());
            // A native dialog would have no QFileSystemModel among its children, and the check on
            // model would fail. Qt's own dialog passes the patterns of the selected filter to that
            // model without being shown.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setNameFilters(filters);
            auto *model = dialog.findChild<QFileSystemModel *>();
            QVERIFY(model);
            for (int i = 0; i < filters.size(); ++i) {
                dialog.selectNameFilter(filters[i]);
                QStringList shown = QDir(folder.path()).entryList(model->nameFilters(), QDir::Files, QDir::Name);
                QStringList wanted = listed[i];
                wanted.sort();
                QCOMPARE(shown, wanted);
            }
        }
    }

    // Stopping the read of a long table writes nothing and keeps nothing.
    void cancelDuringALongReadWritesNothing()
    {
        // advance answers true on the first call, when the counter becomes 1, and false on the
        // second, when it becomes 2, which tells the reader to stop. The counter belongs to the
        // test because the window takes ownership of the progress object.
        struct StopAtOnce : TableReadProgress {
            int *asked;
            explicit StopAtOnce(int *counter) : asked(counter) {}
            void start(Stage) override {}
            bool advance(qint64, qint64) override { return ++*asked < 2; }
            void finish() override {}
        };
        ScriptedSeams seams;
        QByteArray csv = "n;text\n";
        for (int i = 0; i < 20000; ++i) csv += QByteArray::number(i) + ";row\n";
        writeBytes(path("long.csv"), csv);
        TForm6 form;
        int asked = 0;
        form.setReadProgress(std::make_unique<StopAtOnce>(&asked));
        // The empty order keeps the records as they stand in the file, while "text" asks for a
        // sorted read, and the stop has to work for both. One form serves both rounds, so the
        // counter and the recorded requests are set back each time.
        for (const QString &order : {QString(), QStringLiteral("text")}) {
            asked = 0;
            form.LE14->setText(order);
            seams.files.requests.clear();
            // The save path is queued although it must stay unused: a read that went on to the end
            // would then write long.html and fail the checks below.
            seams.files.answers = {path("long.csv"), path("long.html")};
            form.Button1->click();
            QCOMPARE(asked, 2);
            QVERIFY(seams.boxes.shown.isEmpty());
            QCOMPARE(seams.files.requests.size(), 1); // the save dialog never opened
            QVERIFY(!QFile::exists(path("long.html")));
            QVERIFY(!form.Table1.isOpen());
        }
    }

    // A view whose first record never comes is stopped by the progress dialog as well.
    void cancelReachesAnSqliteViewBeingWorkedOut()
    {
        struct StopAtOnce : TableReadProgress {
            int *asked;
            explicit StopAtOnce(int *counter) : asked(counter) {}
            void start(Stage) override {}
            bool advance(qint64, qint64) override { return ++*asked < 2; }
            void finish() override {}
        };
        ScriptedSeams seams;
        // ORDER BY needs all the rows before it can give out the first one, and these rows never
        // end. The stop therefore has to take effect while SQLite is still working, not between
        // two records.
        writeSqlite(path("endless.db"), {QStringLiteral(
            "CREATE VIEW endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
            "SELECT x FROM n ORDER BY x")});
        TForm6 form;
        int asked = 0;
        form.setReadProgress(std::make_unique<StopAtOnce>(&asked));
        seams.files.answers = {path("endless.db"), path("endless.html")};
        form.Button1->click();
        QCOMPARE(asked, 2);
        QVERIFY(seams.boxes.shown.isEmpty());
        QVERIFY(!QFile::exists(path("endless.html")));
        QVERIFY(!form.Table1.isOpen());
    }

    // A view that never ends: the progress window shows although nobody knows
    // the total, its "Отмена" stops the read, and the page held until then
    // stays small. The window runs on the test's thread, so the click comes
    // from a timer that the progress window's own event handling runs.
    void endlessViewIsCancelledThroughTheProgressWindow()
    {
        ScriptedSeams seams;
        writeSqlite(path("endless.db"), {endlessView});
        TForm6 form;
        form.LE14->setText("");
        form.setPageLimit(qint64(512) << 20); // a cancel that is not heard ends here, with a message
        form.show();
        bool busyBar = false;
        bool clicked = false;
        QTimer watcher;
        watcher.setInterval(10);
        // Button1's click returns only when the read is over, so this runs inside it. Each tick
        // looks for the progress window by its object name and does nothing until it is visible;
        // clicked keeps later ticks from pressing the button again.
        connect(&watcher, &QTimer::timeout, &form, [&] {
            auto *dialog = form.findChild<QDialog *>(QStringLiteral("TableReadProgress"));
            if (clicked || !dialog || !dialog->isVisible()) return;
            // QProgressBar shows a busy bar when its maximum is 0, the sign of an unknown total.
            // It is read before the click, because the click ends the read and the window with it.
            busyBar = dialog->findChild<QProgressBar *>()->maximum() == 0;
            QPushButton *cancel = dialog->findChild<QPushButton *>();
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            cancel->click();
            clicked = true;
        });
        watcher.start();
        // The peak is reset before the base figure is taken, and both come before the click, so
        // the growth belongs to this read. The peak is used because memory freed after the cancel
        // would no longer show in VmRSS.
        resetPeakMemory();
        const qint64 residentBefore = statusBytes("VmRSS");
        seams.files.answers = {path("endless.db"), path("endless.html")};
        form.Button1->click();
        const qint64 peakGrowth = statusBytes("VmHWM") - residentBefore;
        QVERIFY(clicked);
        QVERIFY(busyBar);
        QVERIFY2(seams.boxes.shown.isEmpty(), qPrintable(seams.boxes.shown.value(0).text));
        QCOMPARE(seams.files.requests.size(), 1); // the save dialog never opened
        QVERIFY(!QFile::exists(path("endless.html")));
        QVERIFY(!form.Table1.isOpen());
        QVERIFY(!form.findChild<QDialog *>(QStringLiteral("TableReadProgress")));
        QVERIFY2(peakGrowth < (qint64(200) << 20), qPrintable(QStringLiteral("%1 MB").arg(peakGrowth >> 20)));
    }

    // The page is held in memory before the save dialog; past the limit the
    // window stops and names the command that streams the page to a file.
    void aPageOverTheLimitNamesTheCommandLineGenerator()
    {
        ScriptedSeams seams;
        writeSqlite(path("endless.db"), {endlessView});
        TForm6 form;
        form.LE14->setText("");
        // 4 << 20 is 4194304 bytes, the "4 МБ" of the message. Nobody cancels here, so the limit
        // alone has to end the endless read.
        form.setPageLimit(qint64(4) << 20);
        seams.files.answers = {path("endless.db"), path("endless.html")};
        form.Button1->click();
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::DefaultError);
        const QString message = seams.boxes.shown[0].text;
        const QString command = "tagloom-gen table \"" + path("endless.db") + "\"";
        QVERIFY2(message.startsWith("Страница получается больше 4 МБ") && message.contains(command), qPrintable(message));
        QCOMPARE(seams.files.requests.size(), 1);
        QVERIFY(!form.Table1.isOpen());
    }

    // The save dialog's choice is refused when it is the table, however
    // named, or one of the table's files; the table keeps its bytes.
    void refusesToSaveThePageOverTheTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        const QString itself = QStringLiteral("— это сам файл таблицы");
        QTest::newRow("the table itself") << "same.csv" << "same.csv" << itself;
        QTest::newRow("another spelling") << "same.csv" << "./sub/../same.csv" << itself;
        QTest::newRow("a link to the table") << "same.csv" << "link.html" << itself;
        // The two names differ in case, so the memo file has to be recognised as the table's own
        // without regard to case.
        QTest::newRow("its memo file") << "memo4.dbf" << "MEMO4.DBT" << "который принадлежит таблице";
    }
    void refusesToSaveThePageOverTheTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, page);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The spelling "./sub/../same.csv" leads to the table only if the folder sub exists.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        DbfFixture dbf;
        dbf.version = 0x83;
        // A field of type M keeps its text in a memo file, which makes MEMO4.DBT part of the
        // table. In the record below the leading blank marks it as not deleted and ten blanks in
        // NOTE mean no memo, so it takes 1 + 8 + 10 = 19 bytes.
        dbf.fields = {{"NAME", 'C', 8}, {"NOTE", 'M', 10}};
        dbf.records = {" " + padded("Ann", 8) + QByteArray(10, ' ')};
        const QMap<QString, QByteArray> files{{"same.csv", "Name\r\nAnn\r\n"},
                                              {"memo4.dbf", dbf.bytes()},
                                              {"MEMO4.DBT", QByteArray(512, '\0')}};
        for (auto file = files.begin(); file != files.end(); ++file) writeBytes(dir.filePath(file.key()), file.value());
        QVERIFY(QFile::link(dir.filePath("same.csv"), dir.filePath("link.html")));
        ScriptedSeams seams;
        TForm6 form;
        form.LE14->setText("");
        seams.files.answers = {dir.filePath(table), dir.filePath(page)};
        form.Button1->click();
        // Two requests, because the refusal can only come once the save dialog has given its
        // choice.
        QCOMPARE(seams.files.requests.size(), 2);
        QCOMPARE(seams.boxes.shown.size(), 1);
        const QString shown = seams.boxes.shown[0].text;
        QVERIFY2(shown.startsWith("Страница не записана: «" + dir.filePath(page) + "»") && shown.contains(message),
                 qPrintable(shown));
        for (auto file = files.begin(); file != files.end(); ++file)
            QCOMPARE(readBytes(dir.filePath(file.key())), file.value());
        // The one more is link.html, so four files are expected. A temporary file left behind by
        // the refused save would be a fifth.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files.size() + 1);
    }

    void textReachesThePageInWindows1251_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("cells"); // the page's data rows as bytes
        // Builds a table with one field, where the language driver byte tells the code page of the
        // text. The second record begins with "*", the mark of a deleted record, and must not
        // reach the page.
        const auto dbf = [](quint8 languageDriver, const QByteArray &city) {
            DbfFixture fixture;
            fixture.languageDriver = languageDriver;
            fixture.fields = {{"CITY", 'C', 10}};
            fixture.records = {" " + padded(city, 10), "*" + padded("Deleted", 10)};
            return fixture.bytes();
        };
        // The end of the table follows directly on the single row, so a row from the deleted
        // record would break the match. The city is padded to 10 bytes in the table but has no
        // blanks here, so the padding has to be cut. Both dBASE rows expect these bytes: М is 8C
        // in CP866 and CC in CP1251.
        const QByteArray moscow1251 = "<tr>\r\n<td>\xcc\xee\xf1\xea\xe2\xe0</td>\r\n</tr>\r\n</table>";
        QTest::newRow("dBASE CP866, deleted record") << "city.dbf" << dbf(0x65, "\x8c\xae\xe1\xaa\xa2\xa0") << moscow1251;
        QTest::newRow("dBASE CP1251, deleted record") << "city.dbf" << dbf(0xC9, "\xcc\xee\xf1\xea\xe2\xe0") << moscow1251;
        QTest::newRow("UTF-8 CSV beyond windows-1251") << "city.csv" << QString("CITY\nМосква ☺ 日\n").toUtf8()
            << QByteArray("<tr>\r\n<td>\xcc\xee\xf1\xea\xe2\xe0 &#9786; &#26085;</td>\r\n</tr>\r\n</table>");
    }
    void textReachesThePageInWindows1251()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, cells);
        ScriptedSeams seams;
        writeBytes(path(name), table);
        TForm6 form;
        form.LE14->setText("");
        seams.files.answers = {path(name), path("city.html")};
        form.Button1->click();
        QVERIFY(seams.boxes.shown.isEmpty());
        const QByteArray page = TextListFile::readBytes(path("city.html"));
        QVERIFY2(page.contains("<th>CITY</th>\r\n</tr>\r\n" + cells), page.constData());
        QVERIFY(!page.contains("Deleted"));
    }

    void clearAllEmptiesEveryFieldAndKeepsTheTableOrder()
    {
        ScriptedSeams seams;
        const QString table = path("clear.csv");
        writeBytes(table, "B,A\r\n2,\r\n1,z\r\n");
        TForm6 form;
        // Button3 empties LE14 as well. With "Deu" still in it the page below could not be
        // generated; with no order field the records stay as in the file, 2 before 1.
        form.Button3->click();
        for (TLabeledEdit *field : form.allFields())
            QCOMPARE(field->text(), QString());
        const QStringList lines = generated(form, seams, table, path("clear.html"));
        QCOMPARE(lines.mid(3, 8), (QStringList{
            "<meta name=\"keywords\" content=\"\">", "<meta name=\"author\" content=\"\">",
            "<meta name=\"generator\" content=\"Tagloom 2.0\">", "<title></title>", "</HEAD>",
            "<BODY BGCOLOR=\"\" text=\"\">", "<H1><Center></Center></H1>",
            "<table border=\"\" bordercolor=\"\" width=\"\" cellpadding=\"\" cellspacing=\"\" align=\"\" background=\"\">"}));
        QCOMPARE(rows(lines), (QStringList{"<tr>", "<th>B</th>", "<th>A</th>", "</tr>",
                                           "<tr>", "<td>2</td>", "<td>_</td>", "</tr>",
                                           "<tr>", "<td>1</td>", "<td>z</td>", "</tr>"}));
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: the open dialog is cancelled on first use
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("message");
        QTest::newRow("no table yet") << QByteArray() << "" << "Table1: Missing TableName property.";
        QTest::newRow("no such field") << QByteArray("Name,Land\r\nA,x\r\n") << "Deu"
                                       << "Table1: No index for fields 'Deu'";
        // The length is given because the bytes hold zeros, and a plain C string would end at the
        // first of them.
        QTest::newRow("damaged sqlite") << QByteArray("SQLite format 3\0\x10\0garbage", 24) << ""
                                        << "Table1: ";
        // The literal is split after \x7f because E is a hex digit and would otherwise be taken
        // into the escape.
        QTest::newRow("binary file") << QByteArray("\x7f" "ELF\0\0\1\2", 8) << "" << "Table1: ";
        // libmdb loops on this cut; its child reader is stopped and the window goes on.
        QTest::newRow("access cut at a page boundary")
            << readBytes(QStringLiteral(TEST_DATA_DIR "/access/testV1997.mdb")).left(94208) << ""
            << "Table1: Cannot read Access database ";
    }
    void failuresWriteNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, order);
        QFETCH(QString, message);
        ScriptedSeams seams;
        TForm6 form;
        form.LE14->setText(order);
        if (bytes.isNull()) {
            seams.files.answers = {std::nullopt, path("never.html")};
        } else {
            // The name bad.tbl gives no hint of the format, yet one row expects the message about
            // an Access database, so the kind of table has to be found from the bytes.
            writeBytes(path("bad.tbl"), bytes);
            seams.files.answers = {path("bad.tbl"), path("never.html")};
        }
        form.Button1->click();
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::DefaultError);
        QCOMPARE(seams.boxes.shown[0].owner, &form); // shown over the window, not wherever
        const QString shown = seams.boxes.shown[0].text;
        // An expected message that ends in a blank, such as "Table1: ", is only a prefix and
        // leaves the rest open. Any other has to match the whole text.
        QVERIFY2(message.endsWith(u' ') ? shown.startsWith(message) : shown == message, qPrintable(shown));
        QCOMPARE(seams.files.requests.size(), 1); // the save dialog was never asked
        QVERIFY(!QFile::exists(path("never.html")));
    }

    void cancelledOpenReadsTheTableChosenBeforeAgain()
    {
        ScriptedSeams seams;
        const QString table = path("again.csv");
        writeBytes(table, "N\r\n1\r\n");
        TForm6 form;
        form.LE14->setText("");
        QCOMPARE(generated(form, seams, table, path("again1.html")).size(), 16 + 1 + 3);
        // The file grows between the two runs. One record gives 16 + 1 + 3 = 20 lines and two give
        // 23, so the second page shows whether the table was read again from disk.
        writeBytes(table, "N\r\n1\r\n2\r\n");
        seams.files.answers = {std::nullopt, path("again2.html")};
        form.Button1->click();
        // Requests 0 and 1 belong to the first generate, so 2 is the second open dialog. It is
        // offered the earlier table, which is also the one used after the cancel.
        QCOMPARE(seams.files.requests[2].fileName, table);
        QCOMPARE(TextListFile::read(path("again2.html")).size(), 16 + 1 + 2 * 3);
    }

    void asksWhichTableOfAFileWithSeveral()
    {
        ScriptedSeams seams;
        ScriptedTableChoice &choice = seams.tableChoice;
        const QString db = path("two.sqlite");
        writeSqlite(db, {"create table alpha (a text)", "insert into alpha values ('one')",
                         "create table beta (b text, c integer)", "insert into beta values ('two', 2)"});
        TForm6 form;
        form.LE14->setText("");
        choice.answers = {QString("beta")};
        const QStringList lines = generated(form, seams, db, path("beta.html"));
        QCOMPARE(choice.asked, (QList<QStringList>{{"alpha", "beta"}}));
        QCOMPARE(rows(lines), (QStringList{"<tr>", "<th>b</th>", "<th>c</th>", "</tr>",
                                           "<tr>", "<td>two</td>", "<td>2</td>", "</tr>"}));

        // Choosing the file anew and cancelling the choice writes nothing.
        seams.files.answers = {db, path("none.html")};
        // The only queued table name went to the first generate, so this choice counts as
        // cancelled. Unlike a stopped read, it is reported with a message, and the table picked
        // earlier is not used in its place.
        form.Button1->click();
        QCOMPARE(seams.boxes.shown.size(), 1);
        QVERIFY(seams.boxes.shown[0].text.startsWith("Table1: "));
        QVERIFY(!QFile::exists(path("none.html")));
    }

    void viewHandsTheSavedNameToTheShell()
    {
        ScriptedSeams seams;
        TForm6 form;
        // With nothing saved yet the launch still takes place, with an empty target; it is record
        // 0 below, and the click after the generate is record 1.
        form.Button2->click();
        const QString table = path("view.csv");
        writeBytes(table, "N\r\n1\r\n");
        form.LE14->setText("n");
        generated(form, seams, table, path("view.html"));
        form.Button2->click();
        QCOMPARE(seams.launcher.launches.size(), 2);
        QCOMPARE(seams.launcher.launches[0].target, QString());
        QCOMPARE(seams.launcher.launches[1].target, path("view.html"));
        for (const LaunchRecord &launch : seams.launcher.launches) {
            QCOMPARE(launch.owner, static_cast<QWidget *>(&form));
            QCOMPARE(launch.show, ShowMode::Normal);
        }
    }
};

QTEST_MAIN(TableWindowTest)
#include "test_table_window.moc"
