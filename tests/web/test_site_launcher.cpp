/*
 * Exercises the window TForm3, which opens sites from a fixed list or from typed addresses and
 * keeps a history in Spisok.txt. Mouse events are sent to the real widgets, and ScriptedSeams
 * records the launches and error boxes they lead to. The history is read from the current folder
 * as the window is constructed and written there as it closes, so every test runs in a temporary
 * folder of its own and must put any starting file there before it creates the form. Closing hides
 * the window, and the same object can be shown again.
 */
#include "build_texts.h"
#include "support/scripted_seams.h"
#include "web/site_table.h"
#include "web/site_launcher_window.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include "support/test_files.h"

namespace {
QStringList listed(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

// As the window system delivers it: a click, then the second press as a double click.
void doubleClickAt(QListWidget *list, QPoint where)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);
}

void doubleClickRow(QListWidget *list, int row)
{
    // The rectangle is in viewport coordinates, the same ones the mouse events are sent in, so the
    // list must be laid out and the row in view.
    doubleClickAt(list, list->visualItemRect(list->item(row)).center());
}

void doubleClickBelowEntries(QListWidget *list)
{
    // Aims three pixels above the bottom edge, which misses the entries as long as they do not
    // fill the list.
    doubleClickAt(list, QPoint(10, list->viewport()->height() - 3));
}
} // namespace

class SiteLauncherTest : public QObject {
    Q_OBJECT
    QTemporaryDir *m_dir = nullptr;
    QString m_oldDir;

private slots:
    void init()
    {
        m_oldDir = QDir::currentPath();
        // Allocated anew for each test, as a QTemporaryDir member would keep files from one test
        // to the next.
        m_dir = new QTemporaryDir;
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        // The process leaves the folder first, since deleting the object removes the folder from
        // disk.
        QDir::setCurrent(m_oldDir);
        delete m_dir;
    }

    void siteListOpensOnlyAChangedChoice()
    {
        ScriptedSeams seams;
        TForm3 form;
        QVERIFY(form.isHidden());
        QCOMPARE(form.windowTitle(), QStringLiteral("Вызов сайтов и адресов e-mail"));
        QCOMPARE(form.RadioGroup1->title(), QStringLiteral("Вызвать:"));
        QCOMPARE(form.itemIndex(), -1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Items 0 to 6 fill the left column, 7 to 13 the right one.
        const QList<QAbstractButton *> items = form.RadioGroup1->findChildren<QAbstractButton *>();
        // Buttons are matched to the site table by position, so the window must create them in
        // table order.
        QCOMPARE(items.size(), 14);
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(items[i]->text(), siteTable()[i].caption);
            QCOMPARE(items[i]->x() == items[0]->x(), i < 7);
            // Skips items 0 and 7, the tops of the two columns, which have no button above them.
            if (i % 7)
                QVERIFY(items[i]->y() > items[i - 1]->y());
        }

        QTest::mouseClick(items[3], Qt::LeftButton);
        QTest::mouseClick(items[3], Qt::LeftButton); // already chosen: nothing opens
        QTest::mouseClick(items[1], Qt::LeftButton);
        QTest::mouseClick(items[3], Qt::LeftButton);
        QCOMPARE(form.itemIndex(), 3);
        // Four clicks on 3, 3, 1 and 3 make three launches: the repeated click changes nothing,
        // while returning to 3 after 1 counts as a change.
        QCOMPARE(seams.launcher.launches.size(), 3);
        const QStringList expected = {siteTable()[3].target,
                                      QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail),
                                      siteTable()[3].target};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(seams.launcher.launches[i].target, expected[i]);
            QCOMPARE(seams.launcher.launches[i].owner, &form);
            QCOMPARE(seams.launcher.launches[i].show, ShowMode::Normal);
        }

        // The choice survives hiding and showing the window.
        form.close();
        form.show();
        QCOMPARE(form.itemIndex(), 3);
    }

    void historyStaysInFileOrderUntilTheFirstDoubleClick()
    {
        // The blank line in the middle is an entry too and must come back as an empty string.
        writeFile("Spisok.txt", "www.b.ru\r\nC.ru\r\n\r\na.ru\r\n");
        ScriptedSeams seams;
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(listed(form.ListBox1), (QStringList{"www.b.ru", "C.ru", "", "a.ru"}));

        // Typed addresses go to the end, empty and repeated ones included; the field keeps its text.
        for (const QString &typed : {QStringLiteral("a.ru"), QString()}) {
            form.Edit1->setText(typed);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            QCOMPARE(form.Edit1->text(), typed);
        }
        QCOMPARE(listed(form.ListBox1), (QStringList{"www.b.ru", "C.ru", "", "a.ru", "a.ru", ""}));
        QCOMPARE(seams.launcher.launches.size(), 2);
        QCOMPARE(seams.launcher.launches[0].target, QStringLiteral("a.ru"));
        QCOMPARE(seams.launcher.launches[0].show, ShowMode::Normal);
        // An empty address is handed to the launcher as it is; the window does not filter it.
        QCOMPARE(seams.launcher.launches[1].target, QString());

        // A double click with nothing selected opens nothing but sorts.
        form.ListBox1->clearSelection();
        form.ListBox1->setCurrentRow(-1);
        doubleClickBelowEntries(form.ListBox1);
        QCOMPARE(seams.launcher.launches.size(), 2);
        // The order ignores case: in plain character order C.ru would come before a.ru. Duplicates
        // and empty entries are kept.
        QCOMPARE(listed(form.ListBox1), (QStringList{"", "", "a.ru", "a.ru", "C.ru", "www.b.ru"}));

        // From now on typed addresses take their sorted place.
        form.Edit1->setText("b.ru");
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(listed(form.ListBox1), (QStringList{"", "", "a.ru", "a.ru", "b.ru", "C.ru", "www.b.ru"}));
    }

    void doubleClickOpensTheSelectedEntryMaximised()
    {
        writeFile("Spisok.txt", "z.ru\r\nm.ru\r\na.ru\r\n");
        ScriptedSeams seams;
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        doubleClickRow(form.ListBox1, 1);
        QCOMPARE(seams.launcher.launches.size(), 1);
        QCOMPARE(seams.launcher.launches[0].target, QStringLiteral("m.ru"));
        QCOMPARE(seams.launcher.launches[0].show, ShowMode::Maximised);
        QCOMPARE(seams.launcher.launches[0].owner, &form);
        QCOMPARE(listed(form.ListBox1), (QStringList{"a.ru", "m.ru", "z.ru"}));
        // The opened entry stays the selected one after sorting.
        QCOMPARE(form.ListBox1->selectedItems().size(), 1);
        QCOMPARE(form.ListBox1->selectedItems()[0]->text(), QStringLiteral("m.ru"));
    }

    void everyCloseSavesTheHistory_data()
    {
        QTest::addColumn<bool>("okButton");
        QTest::newRow("OK button") << true;
        QTest::newRow("close box") << false;
    }
    void everyCloseSavesTheHistory()
    {
        QFETCH(bool, okButton);
        ScriptedSeams seams;
        TForm3 form;
        // Creating the window leaves no file behind; the history is written when it closes.
        QVERIFY(!QFile::exists("Spisok.txt"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Edit1->setText("www.site.ru");
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        if (okButton)
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        else
            QVERIFY(form.close());
        QVERIFY(form.isHidden());
        QCOMPARE(fileBytes("Spisok.txt"), QByteArray("www.site.ru\r\nwww.site.ru\r\n"));
        QVERIFY(seams.boxes.shown.isEmpty());

        form.show();
        // Showing the window again must not read the file into the list a second time, which would
        // make four entries of the two.
        QCOMPARE(form.ListBox1->count(), 2);
        QCOMPARE(form.Edit1->text(), QStringLiteral("www.site.ru"));
    }

    void historyThatCannotBeWrittenKeepsTheWindowOpen()
    {
        ScriptedSeams seams;
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A folder with the history's name makes opening the file for writing fail.
        QVERIFY(QDir::current().mkdir("Spisok.txt"));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QVERIFY(form.isVisible());
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        // One box for each refused close, the button's and the close box's; closing has to be
        // refused so that the unsaved history is not lost.
        QCOMPARE(seams.boxes.shown.size(), 2);
        QCOMPARE(seams.boxes.shown[0].caption, QStringLiteral("Tagloom 3.0"));
        QVERIFY(seams.boxes.shown[0].text.contains("Spisok.txt"));

        QVERIFY(QDir::current().rmdir("Spisok.txt"));
        QVERIFY(form.close());
        QVERIFY(form.isHidden());
        // An empty history still writes a file, of zero bytes, without a stray line end.
        QCOMPARE(fileBytes("Spisok.txt"), QByteArray());
    }

    void historyThatCannotBeReadStartsEmpty()
    {
        QVERIFY(QDir::current().mkdir("Spisok.txt"));
        ScriptedSeams seams;
        TForm3 form;
        QCOMPARE(form.ListBox1->count(), 0);
        // The failure is reported during construction, before the window is shown, and leaves a
        // usable form with an empty list.
        QCOMPARE(seams.boxes.shown.size(), 1);
        QVERIFY(seams.boxes.shown[0].text.contains("Spisok.txt"));
    }
};

QTEST_MAIN(SiteLauncherTest)
#include "test_site_launcher.moc"
