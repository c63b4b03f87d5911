#include "app/windows_on_screen.h"
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>
#include <memory>

// Which windows the program keeps inside the screen, and when. Offscreen the
// screen is 800 x 600 and windows have no frame.
class WindowsOnScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_program;
    std::unique_ptr<WindowsOnScreen> m_onScreen;

    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Lets the show end, and the queued fit after it run.
    static void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        m_program = std::make_unique<QWidget>();
        m_program->setGeometry(300, 200, 400, 300);
        m_onScreen = std::make_unique<WindowsOnScreen>(QList<QWidget *>{m_program.get()});
    }
    void cleanup()
    {
        m_onScreen.reset();
        m_program.reset();
    }

    void onlyManagedWindowsOfTheProgramAreFitted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("a program window") << "program" << true;
        QTest::newRow("its dialog") << "dialog" << true;
        QTest::newRow("a box of one of its controls") << "box of a control" << true;
        QTest::newRow("a window bypassing the window manager") << "bypassing" << false;
        QTest::newRow("the same, owned by a program window") << "owned bypassing" << false;
        QTest::newRow("a window that is not the program's") << "stranger" << false;
        QTest::newRow("a menu") << "menu" << false;
        QTest::newRow("a tooltip") << "tooltip" << false;
    }
    void onlyManagedWindowsOfTheProgramAreFitted()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fitted);
        QWidget control(m_program.get());
        std::unique_ptr<QWidget> made;
        QWidget *window = m_program.get();
        if (kind == "dialog")
            made = std::make_unique<QDialog>(m_program.get());
        else if (kind == "box of a control")
            made = std::make_unique<QMessageBox>(QMessageBox::Warning, "Warning", "text", QMessageBox::Ok, &control);
        else if (kind == "bypassing")
            made = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        else if (kind == "owned bypassing")
            made = std::make_unique<QWidget>(m_program.get(), Qt::Window | Qt::BypassWindowManagerHint);
        else if (kind == "stranger")
            made = std::make_unique<QWidget>();
        else if (kind == "menu")
            made = std::make_unique<QMenu>(m_program.get());
        else if (kind == "tooltip")
            made = std::make_unique<QWidget>(m_program.get(), Qt::ToolTip);
        if (made)
            window = made.get();
        QCOMPARE(m_onScreen->isFitted(*window), fitted);
    }

    // A window that bypasses the window manager (Qt's notification-area icon
    // is one) stays where it is put, even partly off the screen.
    void windowsBypassingTheWindowManagerAreNeverMoved()
    {
        QWidget icon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        const QRect placed(screenArea().right() - 10, -4, 22, 22);
        icon.setGeometry(placed);
        icon.show();
        settle();
        QCOMPARE(icon.geometry(), placed);
    }

    // A dialog opens centred over its owner, as Qt places it; one that sticks
    // out of the screen is moved inside it.
    void dialogsStayOverTheirOwnerInsideTheScreen()
    {
        m_program->show();
        settle();
        QMessageBox box(QMessageBox::Warning, "Warning", "Файл не сохранён!", QMessageBox::Yes | QMessageBox::No,
                        m_program.get());
        box.show();
        settle();
        QVERIFY((box.geometry().center() - m_program->geometry().center()).manhattanLength() <= 2);

        QDialog wide(m_program.get());
        wide.setGeometry(screenArea().right() - 100, 100, 300, 200);
        wide.show();
        settle();
        QVERIFY(screenArea().contains(wide.frameGeometry()));
        QCOMPARE(wide.size(), QSize(300, 200));
    }

    // The program's window too large for the screen's place it asks for is moved into it.
    void programWindowsMoveInsideTheScreen()
    {
        m_program->setGeometry(212, 122, 719, 590);
        m_program->show();
        settle();
        QVERIFY(screenArea().contains(m_program->frameGeometry()));
        QCOMPARE(m_program->size(), QSize(719, 590));
    }
};

QTEST_MAIN(WindowsOnScreenTest)
#include "test_windows_on_screen.moc"
