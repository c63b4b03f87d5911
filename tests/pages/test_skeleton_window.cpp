/*
 * Drives the skeleton page window through its buttons, with ScriptedSeams taking the place of the
 * file dialog, the message box and the program launcher. A test queues the file dialog's answers
 * first and then clicks: BitBtn1 asks for a path and writes the page there, BitBtn2 hands the last
 * saved path to the launcher. What the window asked, showed or launched is read back from the
 * seams, and what it wrote from a temporary folder.
 */
#include "text/text_list_file.h"
#include "pages/labeled_edit.h"
#include "pages/skeleton_page_window.h"
#include "support/scripted_seams.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class SkeletonWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsHiddenWithItsFieldsAndButtons()
    {
        TForm7 form;
        QVERIFY(!form.isVisible());
        QCOMPARE(form.windowTitle(), QString("Автогенерация"));
        const QList<QStringList> expected{
            {"LE5", "Автор", ""}, {"LE1", "Цвет фона", "#FFFFFF"}, {"LE2", "Цвет шрифта", "#000000"},
            {"LE3", "Цвет ссылок", ""}, {"LE4", "URL рисунка - фона", ""}, {"LE6", "Заголовок", ""}};
        // The expected rows run from the top of the window down, with LE5 first, not in the order
        // of the names. Starting at -1 lets the first field sit at 0.
        int previousTop = -1;
        for (const QStringList &row : expected) {
            auto *field = form.findChild<TLabeledEdit *>(row[0]);
            QVERIFY2(field, qPrintable(row[0]));
            QCOMPARE(field->editLabel()->text(), row[1]);
            QCOMPARE(field->text(), row[2]);
            form.show(); // lays the window out so the order on screen can be read
            QVERIFY(field->geometry().top() > previousTop);
            previousTop = field->geometry().top();
        }
        QCOMPARE(form.findChild<QPushButton *>("BitBtn1")->text(), QString("Генерация"));
        QCOMPARE(form.findChild<QPushButton *>("BitBtn2")->text(), QString("Просмотр"));
        form.close();
        QVERIFY(!form.isVisible());
    }

    void tabFollowsTheFocusOrder()
    {
        TForm7 form;
        form.show();
        // focusWidget() names a widget only while its window is active. The loop below depends on
        // it, because each Tab goes to the widget that the one before it reached.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.LE1->edit()->setFocus();
        // The focus order is not the order on screen: BitBtn1 comes between LE3 and LE4, and LE5,
        // the topmost field, comes after LE4.
        const QList<QWidget *> order{form.LE2->edit(), form.LE3->edit(), form.BitBtn1, form.LE4->edit(),
                                     form.LE5->edit(), form.LE6->edit(), form.BitBtn2};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void generateAsksTheSaveDialogAndWritesThePage()
    {
        ScriptedSeams seams;
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        TextListFile::writeBytes(path, "old content that is longer than nothing");
        TForm7 form;
        form.LE6->setText("Дом \"№1\" <b>");
        seams.files.answers.push_back(path);
        form.BitBtn1->click();
        QVERIFY(seams.boxes.shown.isEmpty());
        QCOMPARE(seams.files.requests.size(), 1);
        const FileChoiceRequest &request = seams.files.requests[0];
        QVERIFY(request.save);
        QCOMPARE(request.nameFilters,
                 (QStringList{"*.HTML (*.html)", "*.HTM (*.htm)", "*.SHTML (*.shtml)", "*.TXT (*.txt)"}));
        QCOMPARE(request.filterIndex, 0);
        QCOMPARE(request.fileName, QString());
        QCOMPARE(TextListFile::readBytes(path), TextListFile::toBytes(skeletonPageLines(form.fields())));
        // The sign № is the byte B9. The digit 1 after it is written as \x31 because a hex escape
        // takes in every hex digit that follows, so \xb91 would be read as one escape.
        QVERIFY(TextListFile::readBytes(path).contains("<title>\xc4\xee\xec \"\xb9\x31\" <b></title>\r\n"));
        QCOMPARE(form.LE6->text(), QString("Дом \"№1\" <b>"));
    }

    void cancelledGenerateWritesNothingAndViewOpensTheFirstFile()
    {
        ScriptedSeams seams;
        QTemporaryDir dir;
        const QString path = dir.filePath("first.html");
        TForm7 form;
        form.setViewOwner(&form);
        // The first click saves and the second is cancelled. LE5 changes in between, so a write in
        // spite of the cancel would show in the bytes.
        seams.files.answers = {path, std::nullopt};
        form.BitBtn1->click();
        const QByteArray first = TextListFile::readBytes(path);
        form.LE5->setText("someone else");
        form.BitBtn1->click();
        // The second dialog is offered the name saved before. The cancel does not clear that name,
        // so BitBtn2 still opens first.html.
        QCOMPARE(seams.files.requests[1].fileName, path);
        QCOMPARE(TextListFile::readBytes(path), first);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.html"});
        form.BitBtn2->click();
        QCOMPARE(seams.launcher.launches.size(), 1);
        QCOMPARE(seams.launcher.launches[0].target, path);
        QCOMPARE(seams.launcher.launches[0].show, ShowMode::Normal);
        QCOMPARE(seams.launcher.launches[0].owner, static_cast<QWidget *>(&form));
    }

    void viewBeforeAnySaveHandsAnEmptyTarget()
    {
        ScriptedSeams seams;
        TForm7 form;
        form.BitBtn1->click(); // cancelled
        form.BitBtn2->click();
        QCOMPARE(seams.launcher.launches.size(), 1);
        QCOMPARE(seams.launcher.launches[0].target, QString());
        QCOMPARE(seams.launcher.launches[0].show, ShowMode::Normal);
        QVERIFY(seams.boxes.shown.isEmpty());
    }

    void unwritablePathIsReported()
    {
        ScriptedSeams seams;
        QTemporaryDir dir;
        // The folder "missing" does not exist, so creating the file fails whatever rights the test
        // runs with. Only the start of the message is compared; the reason that follows it is left
        // open.
        const QString path = dir.filePath("missing/page.html");
        TForm7 form;
        seams.files.answers.push_back(path);
        form.BitBtn1->click();
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::DefaultError);
        QVERIFY2(seams.boxes.shown[0].text.startsWith("Cannot create file \"" + path + "\". "),
                 qPrintable(seams.boxes.shown[0].text));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(SkeletonWindowTest)
#include "test_skeleton_window.moc"
