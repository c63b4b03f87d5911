/*
 * Checks the list of recently opened files at two levels. RecentFiles is tried directly, for its
 * ordering rule and for the way it shares the settings file with other sections and other
 * instances. The rest drives a real main window through a fixture, opening and saving pages with
 * scripted dialog answers, and then reads the menu back through the actions it holds. Each test
 * gets a fresh fixture, so the settings file and the list start out empty.
 */
#include "editor/memo.h"
#include "shell/ini_file.h"
#include "shell/main_window.h"
#include "shell/recent_files.h"
#include "shell/status_bar.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QMenu>
#include <QToolButton>
#include <QtTest>

class RecentFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Borrowed from the fixture, like form: both are set in init() and must not be used once
    // cleanup() has reset it.
    ScriptedSeams *seams = nullptr;
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    QString settings() const { return path(QStringLiteral("TAGLW.ini")); }
    QMenu *recentMenu() const { return form->findChild<QMenu *>(QStringLiteral("RecentFiles")); }
    // Entries are picked out by object name. The Clear item shares the "RecentFile" prefix and has
    // to be excluded by its full name, and separators fall out because they lack the prefix.
    QList<QAction *> entries() const
    {
        QList<QAction *> found;
        for (QAction *action : recentMenu()->actions())
            if (action->objectName().startsWith(QStringLiteral("RecentFile")) && action->objectName() != u"RecentFilesClear")
                found.append(action);
        return found;
    }
    // The path is read from the tooltip because an entry's text also carries a number and a
    // mnemonic mark before it.
    QStringList shownPaths() const
    {
        QStringList paths;
        for (QAction *entry : entries())
            paths.append(entry->toolTip());
        return paths;
    }
    // Writes a page into the fixture's folder and returns its full path, ready to hand to the Open
    // dialog.
    QString page(const QString &name, const QByteArray &text = "text")
    {
        writeFile(path(name), text);
        return path(name);
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        form = &fixture->start();
    }
    void cleanup() { fixture.reset(); }

    void theListPutsAPathOnTopOnceWithinTheLimit_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        const QStringList ten = {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"};
        QTest::newRow("into an empty list") << QStringList() << "/a" << QStringList{"/a"};
        QTest::newRow("newest first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("a known path moves up, once") << QStringList{"/a", "/b", "/c"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("already on top") << QStringList{"/a", "/b"} << "/a" << QStringList{"/a", "/b"};
        // Ten is the limit: "/new" goes in front and "/10" drops out, leaving "/new" and then "/1"
        // to "/9".
        QTest::newRow("the oldest leaves a full list") << ten << "/new" << (QStringList{"/new"} + ten.first(9));
        // The known path is taken out before the limit applies, so moving "/10" up costs no other
        // entry.
        QTest::newRow("a full list's last moves up") << ten << "/10" << (QStringList{"/10"} + ten.first(9));
        QTest::newRow("letter case tells paths apart") << QStringList{"/A"} << "/a" << QStringList{"/a", "/A"};
    }
    void theListPutsAPathOnTopOnceWithinTheLimit()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        QCOMPARE(RecentFiles::withOnTop(before, added), after);
    }

    // The list lives in a section of its own; the other settings keep their bytes.
    void theListIsKeptInItsOwnSection()
    {
        // The unusual quoting of FontName is deliberate input: a writer that rebuilt the whole
        // file would lose it, and the startsWith check below would fail.
        const QByteArray others = "[START]\r\nCountStart=7\r\n[TEXT]\r\nFontName=\"Arial\"\r\n";
        writeFile(settings(), others);
        RecentFiles recent(settings());
        recent.add(QStringLiteral("/doc/one.html"));
        recent.add(QStringLiteral("/doc/Тексты/два & три.html"));
        QVERIFY(fileBytes(settings()).startsWith(others));
        const IniFile ini(settings());
        // File1 is the newest entry, so the numbering on disk runs in the same order as the menu.
        QCOMPARE(ini.readString(u"RECENT", u"File1", {}), QStringLiteral("/doc/Тексты/два & три.html"));
        QCOMPARE(ini.readString(u"RECENT", u"File2", {}), QStringLiteral("/doc/one.html"));
        QCOMPARE(ini.readString(u"START", u"CountStart", {}), QStringLiteral("7"));

        // Another run reads it back, and what that run adds does not lose this run's entries.
        RecentFiles other(settings());
        QCOMPARE(other.paths(), recent.paths());
        other.add(QStringLiteral("/doc/three.html"));
        // recent was built before three.html was added by the other object. It must read the file
        // again before writing, or its older list would overwrite that entry.
        recent.add(QStringLiteral("/doc/four.html"));
        QCOMPARE(recent.paths(), (QStringList{"/doc/four.html", "/doc/three.html", "/doc/Тексты/два & три.html",
                                              "/doc/one.html"}));

        // A name the settings file could not give back whole is not kept.
        recent.add(QStringLiteral("/doc/two\nlines.html"));
        // The slash makes this path one character longer than MaxValueLength, so reading it back
        // would cut off its end.
        recent.add(QStringLiteral("/") + QString(IniFile::MaxValueLength, u'x'));
        // A new object reads from disk, and four.html still on top shows that neither of the two
        // paths was written.
        QCOMPARE(RecentFiles(settings()).paths().first(), QStringLiteral("/doc/four.html"));
    }

    void openSaveAndSaveAsPutTheFileOnTop()
    {
        QCOMPARE(recentMenu()->title(), QStringLiteral("Последние файлы"));
        QVERIFY(!recentMenu()->menuAction()->isEnabled()); // nothing to offer yet
        QMenu *fileMenu = form->findChild<QMenu *>(QStringLiteral("N1"));
        const QList<QAction *> fileItems = fileMenu->actions();
        const qsizetype at = fileItems.indexOf(recentMenu()->menuAction());
        // The submenu must have a separator directly above it, so it cannot be the first item of
        // the menu.
        QVERIFY(at > 0 && fileItems[at - 1]->isSeparator());

        const QString a = page("a.html"), b = page("b.html");
        fixture->openThroughDialog(a);
        fixture->openThroughDialog(b);
        QCOMPARE(shownPaths(), (QStringList{b, a}));
        QVERIFY(recentMenu()->menuAction()->isEnabled());

        // The scripted file dialog takes its answer from this queue, so the path has to be queued
        // before the click.
        seams->files.answers.push_back(path("c.html"));
        form->button(Command::SaveAs)->click();
        QCOMPARE(shownPaths(), (QStringList{path("c.html"), b, a}));

        fixture->openThroughDialog(a);
        // The edit gives Save something to write. The file already has a path, so no dialog answer
        // is queued.
        form->Memo1->replaceSelection(QStringLiteral("!"));
        form->button(Command::Save)->click();
        // Opening a.html moved it from third place to first, and saving it there leaves the order
        // alone.
        QCOMPARE(shownPaths(), (QStringList{a, path("c.html"), b}));
        QCOMPARE(entries().first()->text(), QStringLiteral("&1 ") + a);

        // A cancelled or failed Open changes nothing.
        form->button(Command::Open)->click();
        // The click before this has no queued answer and counts as a cancel; this one chooses a
        // path where no file was written.
        fixture->openThroughDialog(path("missing.html"));
        QCOMPARE(shownPaths(), (QStringList{a, path("c.html"), b}));
    }

    void tenFilesSurviveARestart()
    {
        QStringList opened;
        // Twelve openings overflow the limit by two, so p1 and p2 drop out. Prepending keeps
        // opened in the menu's newest-first order.
        for (int i = 1; i <= 12; ++i) {
            opened.prepend(page(QStringLiteral("p%1.html").arg(i)));
            fixture->openThroughDialog(opened.first());
        }
        QCOMPARE(shownPaths(), opened.first(10));
        // The tenth entry marks its 0 as the mnemonic, since the 1 already belongs to the first
        // entry. With twelve files opened, opened[9] is p3.html.
        QCOMPARE(entries().last()->text(), QStringLiteral("1&0 ") + opened[9]);

        // Starting again gives another window, and form must point to it or the helpers would go
        // on reading the earlier one.
        form = &fixture->start();
        QCOMPARE(shownPaths(), opened.first(10));
    }

    void anEntryOpensItsFileAsOpenDoes()
    {
        const QString a = page("a.html", "first\nsecond"), b = page("b.html");
        fixture->openThroughDialog(a);
        fixture->openThroughDialog(b);
        form->Memo1->replaceSelection(QStringLiteral("typed"));
        // b.html was opened last and is on top, so index 1 is a.html.
        entries().at(1)->trigger();
        // Open asks nothing about a modified document, and neither does an entry.
        QVERIFY(seams->boxes.shown.isEmpty());
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("first\r\nsecond"));
        QVERIFY(!form->Memo1->document().modifiedMark());
        QCOMPARE(form->rememberedSavePath(), a);
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл a.html"));
        // The count is taken after the lone LF became CR LF: 5 for "first", 2 for the line break
        // and 6 for "second" make 13.
        QCOMPARE(form->StatusBar2->panelText(2), QStringLiteral("Количество знаков: 13"));
        QCOMPARE(shownPaths(), (QStringList{a, b}));
        // The two requests are those of the two openings through the dialog at the start.
        QCOMPARE(seams->files.requests.size(), 2); // no dialog for the entry
    }

    // Shown greyed, kept: the file may come back (a removable disk, a network folder).
    void aMissingFileIsGreyedAndKept()
    {
        const QString a = page("a.html"), b = page("b.html");
        fixture->openThroughDialog(a);
        fixture->openThroughDialog(b);
        QFile::remove(a);
        // The enabled state is worked out when the menu is about to show. The signal is emitted by
        // hand because no menu is opened on screen.
        emit recentMenu()->aboutToShow();
        QCOMPARE(shownPaths(), (QStringList{b, a}));
        QVERIFY(entries().at(0)->isEnabled());
        QVERIFY(!entries().at(1)->isEnabled());

        page("a.html");
        emit recentMenu()->aboutToShow();
        QVERIFY(entries().at(1)->isEnabled());
    }

    void anEntryThatCannotBeOpenedSaysWhyAndStays()
    {
        const QString a = page("a.html"), b = page("b.html", "shown");
        fixture->openThroughDialog(a);
        fixture->openThroughDialog(b);
        // The action is fetched while its file exists, and aboutToShow is not emitted after the
        // removal. The entry therefore stays enabled, which it must be, because QAction ignores
        // trigger() when disabled.
        QAction *entry = entries().at(1);
        QFile::remove(a); // after the menu was shown
        entry->trigger();
        QCOMPARE(seams->boxes.shown.size(), 1);
        QVERIFY(seams->boxes.shown.first().text.startsWith(QStringLiteral("Cannot open file \"") + a));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("shown"));
        QCOMPARE(shownPaths(), (QStringList{b, a}));
        // The menu and the settings file are checked separately, so a failed open may not drop the
        // entry from either.
        QCOMPARE(RecentFiles(settings()).paths(), (QStringList{b, a}));
    }

    void clearEmptiesTheListAndTheFile()
    {
        fixture->openThroughDialog(page("a.html"));
        for (QAction *item : recentMenu()->actions())
            if (item->objectName() == u"RecentFilesClear")
                item->trigger();
        QVERIFY(entries().isEmpty());
        QVERIFY(!recentMenu()->menuAction()->isEnabled());
        // Read through a new object, so this looks at the file and not at the window's own list.
        QVERIFY(RecentFiles(settings()).paths().isEmpty());
    }
};

QTEST_MAIN(RecentFilesTest)
#include "test_recent_files.moc"
