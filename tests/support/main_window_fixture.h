#pragma once
// The one set-up of the main window's test programs: scripted seams, a
// temporary folder as working folder, settings folder and recovery folder, and the main window
// made, created and shown. Every test override of these programs is installed here.
// Kept in this header: the test support library does not link the shell.
#include "editor/memo.h"
#include "shell/main_window.h"
#include "support/scripted_seams.h"
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

class MainWindowFixture {
public:
    // prepare runs on every new window before its FormCreate (the app tests give it its close sequence).
    explicit MainWindowFixture(std::function<void(TForm1 &)> prepare = {})
        : m_prepare(std::move(prepare)), m_previousFolder(QDir::currentPath()),
          m_seams(std::make_unique<ScriptedSeams>())
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QDir::setCurrent(m_folder.path()));
        m_seams->setSettingsFolder(m_folder.path());
        m_seams->setRecoveryFolder(m_folder.filePath(QStringLiteral("recovery")));
    }
    ~MainWindowFixture()
    {
        end();
        m_seams.reset();
        QDir::setCurrent(m_previousFolder);
    }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    ScriptedSeams &seams() { return *m_seams; }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    void useLocale(const QLocale &locale) { m_seams->setTimeLocale(locale); }

    // A new main window after FormCreate, shown and active, the editor focused.
    TForm1 &start()
    {
        TForm1 &window = startHidden();
        showAndActivate(window);
        return window;
    }
    // A new main window after FormCreate, not shown.
    TForm1 &startHidden()
    {
        end();
        m_window = std::make_unique<TForm1>();
        if (m_prepare)
            m_prepare(*m_window);
        m_window->FormCreate();
        return *m_window;
    }
    static void showAndActivate(TForm1 &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        window.Memo1->setFocus();
    }
    // Open in the window, with the file chooser answering this file.
    void openThroughDialog(const QString &file)
    {
        m_seams->files.answers.push_back(file);
        m_window->button(Command::Open)->click();
    }
    // Types the text into the window's editor key by key, as the user does.
    static void typeIntoEditor(TForm1 &window, const char *text)
    {
        window.Memo1->setFocus();
        for (const char *c = text; *c; ++c) QTest::keyClick(window.Memo1, *c);
    }
    TForm1 &window() { return *m_window; }
    // Destroys the window, as the end of the program does: no close handler runs.
    void end() { m_window.reset(); }

private:
    std::function<void(TForm1 &)> m_prepare;
    QString m_previousFolder;
    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedSeams> m_seams;
    std::unique_ptr<TForm1> m_window;
};
