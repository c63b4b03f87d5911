/*
 * Drives the preview window TForm2 against scripted seams that stand in for the web view, the file
 * dialog, the launcher, the clock and the message boxes. A test sets up answers or failures in the
 * seams, triggers the window's actions, then reads what the seams recorded and what the window
 * shows. Following a document runs from TestDocument's signals through the form's DocumentFollower
 * to a render, at once or after a quiet pause. The view comes only after the window has been
 * painted, so tests that need it wait through showAndWaitForView. Seams are fresh for each test,
 * while the temporary folder is shared.
 */
#include "base/date_time_texts.h"
#include "platform/real_seams.h"
#include "platform/web_view.h"
#include "support/scripted_seams.h"
#include "web/answer_watch.h"
#include "web/document_follower.h"
#include "web/followed_document.h"
#include "web/preview_window.h"
#include "web/view_crash_notice.h"
#include "web/view_fallback.h"
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QFrame>
#include <QTemporaryDir>
#include <QtTest>

// Needed for the data column that carries a RendererEnd: QTest keeps column values by their meta
// type.
Q_DECLARE_METATYPE(RendererEnd)

namespace {

// A document under the test's control. The body and path may be set directly, which emits nothing,
// so a test can prepare its state before the window listens; edit and replace are the ways that
// notify.
class TestDocument : public FollowedDocument {
public:
    QString body;
    QString path;
    QString text() const override { return body; }
    QString savePath() const override { return path; }
    void edit(const QString &text)
    {
        body = text;
        emit changed();
    }
    void replace(const QString &text, const QString &newPath)
    {
        body = text;
        // Sent while savePath still gives the old path, so a listener that rendered inside this
        // signal would use the old document's folder.
        emit replaced();
        path = newPath; // the file name comes after the text, as with Open
    }
};

// Tells a choice the window stored from one the test prepared: setOn logs its value, whereas
// assigning the field on directly leaves the log empty.
class TestSetting : public FollowSetting {
public:
    bool on = false;
    QList<bool> written;
    bool isOn() const override { return on; }
    void setOn(bool value) override
    {
        on = value;
        written.append(value);
    }
};

} // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedSeams> seams;
    // Supplies absolute paths for page names. The pages are not created in it, because the
    // scripted view just records the addresses it is given.
    QTemporaryDir folder;

    QString page(const QString &name) const { return folder.filePath(name); }

    // Whether a render waits for the edits to pause; when none does, nothing
    // more is shown until the document changes again.
    static bool renderWaits(const TForm2 &form) { return form.documentFollower()->quietTimer().isActive(); }

    // Shows the window and waits until the view (or the fallback) has taken its place.
    static void showAndWaitForView(TForm2 &form)
    {
        form.show();
        // QTRY_VERIFY runs the event loop while it waits, and that is what lets the window paint
        // and the view be created; a plain QVERIFY here would fail.
        QTRY_VERIFY(form.webView() || form.fallback());
    }

    // Shows the window with its view, following the document or showing a page opened.
    void showFollowingOrWithAPage(TForm2 &form, TestDocument &document, TestSetting &setting, bool following)
    {
        setting.on = following;
        form.setFollowedDocument(&document, &setting);
        showAndWaitForView(form);
        if (!following) {
            // The answer has to be queued before the trigger, which asks for the file name and
            // navigates before it returns.
            seams->files.answers = {page("shown.html")};
            form.N1->trigger();
        }
    }

private slots:
    void init()
    {
        // New seams put the counters and recorded calls back to their starting values. Each form
        // is a local of its test, so it is gone before cleanup destroys the seams it uses.
        seams = std::make_unique<ScriptedSeams>();
        seams->setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void cleanup() { seams.reset(); }

    void startsHiddenWithItsControlsAndNoView()
    {
        TForm2 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Просмотр"));
        QCOMPARE(form.geometry(), QRect(175, 120, 696, 480));
        QVERIFY(form.isHidden());
        // Constructing the window must not start the web engine; that is left to the first
        // showing.
        QCOMPARE(seams->webViews.created, 0);
        QVERIFY(!form.webView());

        QCOMPARE(form.MainMenu1->actions().first(), form.N1);
        QCOMPARE(form.N1->text(), QStringLiteral("Открыть веб-страницу"));
        QVERIFY(!form.N1->menu());
        QVERIFY(form.N1->shortcut().isEmpty());
        QCOMPARE(form.MainMenu1->actions().at(1), form.N2);
        QCOMPARE(form.N2->text(), QStringLiteral("Следить за документом"));
        QVERIFY(form.N2->isCheckable());
        QVERIFY(!form.N2->isChecked());
        QVERIFY(!form.answerWatch()->isWatching());

        QCOMPARE(form.OpenDialog1.nameFilters(),
                 (QStringList{"Веб-страницы (*.htm *.html)", "*.HTM (*.htm)", "*.HTML (*.html)", "*.SHTML (*.shtml)"}));
        QCOMPARE(form.panel(0)->text(), QString());
        QCOMPARE(form.panel(1)->text(), QString());
    }

    void panelWidthsComeFromTheStoredWidthOnce()
    {
        TForm2 form;
        // The widths split 695, one less than the window's stored width of 696, in the ratio 3 to
        // 2: 417 and 278. Maximising and resizing below must not share out the space anew.
        QCOMPARE(form.panel(0)->width(), 417);
        QCOMPARE(form.panel(1)->width(), 278);
        QCOMPARE(form.panel(0)->alignment(), Qt::AlignCenter);
        form.showMaximized();
        form.resize(1000, 700);
        QCoreApplication::processEvents();
        QCOMPARE(form.panel(0)->width(), 417);
        QCOMPARE(form.panel(1)->width(), 278);
    }

    void clockTicksWhileHidden()
    {
        TForm2 form;
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 1000);
        const QString expected = QStringLiteral("Дата и время: ") + DateTimeTexts::dateAndTime(seams->clock.moment);
        // The expected text comes from the same helper the window may use, so this check ties it
        // to a literal date as well.
        QVERIFY(expected.contains(QStringLiteral("05.03.2004")));
        // Three seconds leave room for about three ticks of the one-second timer, without the
        // window being shown at all.
        QTRY_COMPARE_WITH_TIMEOUT(form.panel(1)->text(), expected, 3000);
        QVERIFY(form.isHidden());
    }

    void openingAPageNavigatesAndNamesIt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("fullPath");
        QTest::newRow("full path") << page("index.htm") << page("index.htm");
        QTest::newRow("spaces and Cyrillic") << page("моя страница.html") << page("моя страница.html");
        // A relative answer is resolved against the current folder, and the full path goes both to
        // the view and to the panel.
        QTest::newRow("relative") << "site/a.shtml" << QDir::current().absoluteFilePath("site/a.shtml");
    }
    void openingAPageNavigatesAndNamesIt()
    {
        QFETCH(QString, answer);
        QFETCH(QString, fullPath);
        TForm2 form;
        showAndWaitForView(form);
        QCOMPARE(seams->webViews.created, 1);
        seams->files.answers = {answer};
        form.N1->trigger();
        QCOMPARE(seams->files.requests.size(), 1);
        QCOMPARE(seams->files.requests[0].defaultSuffix, QStringLiteral("htm"));
        QCOMPARE(seams->webViews.navigated, QList<QUrl>{QUrl::fromLocalFile(fullPath)});
        QCOMPARE(form.panel(0)->text(), QStringLiteral("Открыт файл ") + fullPath);
    }

    void cancelAndClosingKeepThePage()
    {
        TForm2 form;
        showAndWaitForView(form);
        // The second answer, nullopt, is a cancelled dialog: it must neither navigate nor change
        // the panel.
        seams->files.answers = {page("a.htm"), std::nullopt};
        form.N1->trigger();
        form.N1->trigger();
        QCOMPARE(seams->webViews.navigated.size(), 1);
        QCOMPARE(form.webView()->url(), QUrl::fromLocalFile(page("a.htm")));
        QCOMPARE(form.panel(0)->text(), QStringLiteral("Открыт файл ") + page("a.htm"));

        QVERIFY(form.close());
        QVERIFY(form.isHidden());
        form.show();
        QCoreApplication::processEvents();
        // Closing merely hides the window, so showing it again keeps the same view and page and
        // does not prepare the engine a second time.
        QCOMPARE(seams->webViews.prepared, 1);
        QCOMPARE(seams->webViews.created, 1);
        QCOMPARE(form.webView()->url(), QUrl::fromLocalFile(page("a.htm")));
        QCOMPARE(form.panel(0)->text(), QStringLiteral("Открыт файл ") + page("a.htm"));
    }

    void withoutAViewTheWindowOffersTheDesktopBrowser()
    {
        // Set before the window is shown, since the first showing prepares the engine. The
        // fallback is then in place at once, without waiting for a paint, and no view is created.
        seams->webViews.failure = QStringLiteral("libQt6WebEngineCore.so.6: cannot open shared object file");
        TForm2 form;
        form.show();
        QVERIFY(!form.webView());
        QCOMPARE(seams->webViews.created, 0);
        QVERIFY(form.fallback());
        const QString message = form.fallback()->message()->text();
        QVERIFY2(message.contains(QStringLiteral("не удалось")), qPrintable(message));
        QVERIFY(message.contains(*seams->webViews.failure));
        // Nothing has been chosen yet, so there is nothing to hand to the desktop browser; opening
        // a page below enables the button.
        QVERIFY(!form.fallback()->openButton()->isEnabled());

        seams->files.answers = {page("b.html")};
        form.N1->trigger();
        QCOMPARE(form.panel(0)->text(), QStringLiteral("Открыт файл ") + page("b.html"));
        QVERIFY(form.fallback()->openButton()->isEnabled());
        form.fallback()->openButton()->click();
        QCOMPARE(seams->launcher.launches.size(), 1);
        QCOMPARE(seams->launcher.launches[0].target, page("b.html"));
        QCOMPARE(seams->launcher.launches[0].owner, &form);
        QTRY_VERIFY_WITH_TIMEOUT(form.panel(1)->text().startsWith(QStringLiteral("Дата и время: ")), 3000);
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    void aMissingPluginIsNamedInTheWindow()
    {
        PluginWebViewFactory plugins; // this test program's folder holds no plugin
        // The leading colons reach the free function, which the member named seams hides. The copy
        // keeps the scripted seams and swaps the view factory alone.
        Seams withPlugins = ::seams();
        withPlugins.webViews = &plugins;
        // The installed seams now point to a local factory, so the former set is put back before
        // this function ends.
        const Seams previous = installSeams(withPlugins);
        TForm2 form;
        form.show();
        // Drawing through the GPU the plugin loads as the window first shows, in software once it is painted.
        QTRY_VERIFY(form.fallback());
        installSeams(previous);
        QVERIFY(!form.webView());
        QVERIFY(form.fallback()->message()->text().contains(QStringLiteral("libtagloom_webview.so")));
        QVERIFY(form.fallback()->isVisible());
    }

    void followingRendersTheDocumentAfterTheLastEdit()
    {
        TestDocument document;
        document.body = QStringLiteral("<p>один</p>");
        document.path = page("site/index.html");
        TestSetting setting;
        TForm2 form;
        form.setFollowedDocument(&document, &setting);
        showAndWaitForView(form);
        QVERIFY(!form.isFollowing());

        form.N2->trigger();
        QVERIFY(form.isFollowing());
        QVERIFY(form.N2->isChecked());
        QCOMPARE(form.N2->text(), QStringLiteral("✓ Следить за документом"));
        QCOMPARE(setting.written, QList<bool>{true});
        QCOMPARE(form.panel(0)->text(), QStringLiteral("Документ"));
        // Turning following on renders within the trigger itself; the quiet pause applies to later
        // edits.
        QCOMPARE(seams->webViews.rendered.size(), 1);
        const QUrl site = QUrl::fromLocalFile(page("site/"));
        QCOMPARE(seams->webViews.rendered[0].html, document.body);
        QCOMPARE(seams->webViews.rendered[0].baseUrl, site);
        QCOMPARE(seams->webViews.rendered[0].showing, DocumentShowing::Replaced);

        // The loop does not return to the event loop, so the quiet timer cannot fire in between:
        // twenty edits leave one pending render, and it shows the last text, number 19.
        for (int i = 0; i < 20; ++i)
            document.edit(QStringLiteral("<p>%1</p>").arg(i));
        QVERIFY(renderWaits(form));
        QCOMPARE(form.documentFollower()->quietTimer().interval(), DocumentFollower::QuietMilliseconds);
        QCOMPARE(seams->webViews.rendered.size(), 1);
        QTRY_COMPARE(seams->webViews.rendered.size(), 2);
        QCOMPARE(seams->webViews.rendered[1].html, QStringLiteral("<p>19</p>"));
        QCOMPARE(seams->webViews.rendered[1].showing, DocumentShowing::Edited);
        // Both renders of the same document use one file address; what tells an edit from a new
        // document is the showing value.
        QCOMPARE(seams->webViews.rendered[1].file, seams->webViews.rendered[0].file);
        QVERIFY(!renderWaits(form));

        form.N2->trigger();
        QVERIFY(!form.isFollowing());
        QVERIFY(!form.N2->isChecked());
        QCOMPARE(form.N2->text(), QStringLiteral("Следить за документом"));
        QCOMPARE(setting.written, (QList<bool>{true, false}));
        // With following off an edit must not even start the timer, so no late render can arrive
        // after this test has looked.
        document.edit(QStringLiteral("after"));
        QVERIFY(!renderWaits(form));
        QCOMPARE(seams->webViews.rendered.size(), 2);
    }

    // Open, New, a file read again: no edit comes, and the page is replaced
    // without the pause that edits wait for, in the new document's folder.
    void aReplacedDocumentIsShownAtOnceInItsFolder()
    {
        TestDocument document;
        document.body = QStringLiteral("<p>старый</p>");
        document.path = page("site/old.html");
        TestSetting setting;
        setting.on = true;
        TForm2 form;
        form.setFollowedDocument(&document, &setting);
        showAndWaitForView(form);
        QCOMPARE(seams->webViews.rendered.size(), 1);

        document.replace(QStringLiteral("<p>новый</p>"), page("other/new.html"));
        // The render is put off to the next turn of the event loop because replace sets the path
        // after its signal. Rendering inside the signal would give the new text the base address
        // of site/ instead of other/.
        QVERIFY(seams->webViews.rendered.size() == 1); // the file name is known on the next turn
        QCoreApplication::processEvents();
        QCOMPARE(seams->webViews.rendered.size(), 2);
        QCOMPARE(seams->webViews.rendered[1].html, QStringLiteral("<p>новый</p>"));
        QCOMPARE(seams->webViews.rendered[1].baseUrl, QUrl::fromLocalFile(page("other/")));
        QCOMPARE(seams->webViews.rendered[1].showing, DocumentShowing::Replaced);

        // An edit right after still shows the document as replaced, once.
        document.replace(QString(), QString());
        document.edit(QStringLiteral("<p>набран</p>"));
        // Replacement and edit merge into one render, taking the count from 2 to 3. It keeps the
        // Replaced mark although an edit came last, and with an empty path the current folder
        // serves as base.
        QTRY_COMPARE(seams->webViews.rendered.size(), 3);
        QCOMPARE(seams->webViews.rendered[2].html, QStringLiteral("<p>набран</p>"));
        QCOMPARE(seams->webViews.rendered[2].baseUrl, QUrl::fromLocalFile(QDir::currentPath() + u'/'));
        QCOMPARE(seams->webViews.rendered[2].showing, DocumentShowing::Replaced);
        QVERIFY(!renderWaits(form));
    }

    void openingAPageStopsFollowing()
    {
        TestDocument document;
        TestSetting setting;
        setting.on = true;
        TForm2 form;
        form.setFollowedDocument(&document, &setting);
        QVERIFY(form.isFollowing());
        QVERIFY(form.N2->isChecked());
        // Reading a stored choice must not write it back; the log fills when the user changes the
        // choice.
        QVERIFY(setting.written.isEmpty());
        // Following is on but no view exists yet, so the document waits and is rendered once when
        // the view arrives.
        QVERIFY(seams->webViews.rendered.isEmpty());
        showAndWaitForView(form);
        QCOMPARE(seams->webViews.rendered.size(), 1);

        seams->files.answers = {page("c.htm")};
        form.N1->trigger();
        QVERIFY(!form.isFollowing());
        QVERIFY(!form.N2->isChecked());
        // Opening a page counts as switching following off, so the new choice is stored as well.
        QCOMPARE(setting.written, QList<bool>{false});
        QCOMPARE(seams->webViews.navigated, QList<QUrl>{QUrl::fromLocalFile(page("c.htm"))});
        document.edit(QStringLiteral("x"));
        QVERIFY(!renderWaits(form));
        QCOMPARE(seams->webViews.rendered.size(), 1);
    }

    void firstShowingIsMaximisedAndTheViewComesOnceItIsPainted()
    {
        TForm2 form;
        form.show();
        QVERIFY(form.isMaximized());
        // The stored geometry stays underneath the maximised state, ready for when the window is
        // restored.
        QCOMPARE(form.normalGeometry(), QRect(175, 120, 696, 480));
        QCOMPARE(seams->webViews.prepared, 1);
        // Showing prepares the engine but creates no view yet; until the window has been painted a
        // label named ViewStarting holds the place.
        QCOMPARE(seams->webViews.created, 0);
        auto *starting = form.findChild<QLabel *>(QStringLiteral("ViewStarting"));
        QVERIFY(starting);
        QVERIFY(starting->text().contains(QStringLiteral("запускается")));

        QTRY_COMPARE(seams->webViews.created, 1);
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("ViewStarting")));
        QVERIFY(form.webView()->widget()->isVisible());

        form.showNormal();
        form.hide();
        form.show();
        // Maximising belongs to the first showing alone, so a size the user has restored survives
        // hiding.
        QVERIFY(!form.isMaximized());
        QCOMPARE(seams->webViews.prepared, 1);
    }

    void anEngineThatCannotStartLeavesTheFallback()
    {
        // This failure comes at creation, after the window is shown, unlike the one that keeps the
        // view from being prepared. Both must end in the fallback with the reason in its text.
        seams->webViews.creationFailure = QStringLiteral("Zygote could not be started");
        TForm2 form;
        seams->files.answers = {page("d.html")};
        // The page is chosen before the window has been shown; it must be remembered so that the
        // fallback can offer to open it.
        form.N1->trigger();
        showAndWaitForView(form);
        QVERIFY(!form.webView());
        QVERIFY(form.fallback()->isVisible());
        QVERIFY(form.fallback()->message()->text().contains(*seams->webViews.creationFailure));
        QVERIFY(form.fallback()->openButton()->isEnabled());
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("ViewStarting")));
    }

    void aPageWhoseProcessEndedOffersAReload_data()
    {
        QTest::addColumn<bool>("following");
        QTest::addColumn<RendererEnd>("how");
        QTest::addColumn<QString>("said");
        QTest::newRow("page, crashed") << false << RendererEnd::Crashed << QStringLiteral("аварийно завершился (код 11)");
        QTest::newRow("document, killed") << true << RendererEnd::Killed << QStringLiteral("был остановлен (код 9)");
        QTest::newRow("page, failed") << false << RendererEnd::Failed << QStringLiteral("завершился с ошибкой (код 1)");
    }
    void aPageWhoseProcessEndedOffersAReload()
    {
        QFETCH(bool, following);
        QFETCH(RendererEnd, how);
        QFETCH(QString, said);
        TestDocument document;
        document.body = QStringLiteral("<p>doc</p>");
        TestSetting setting;
        TForm2 form;
        showFollowingOrWithAPage(form, document, setting, following);
        const qsizetype renders = seams->webViews.rendered.size();
        QVERIFY(!form.crashNotice());

        // The codes match those named in the data rows: 11 for crashed, 9 for killed and 1 for
        // failed.
        seams->webViews.endRenderer(how, how == RendererEnd::Crashed ? 11 : how == RendererEnd::Killed ? 9 : 1);
        QVERIFY(form.crashNotice()->isVisible());
        // The view object stays while its widget is hidden behind the notice, which is why a
        // reload can bring it back.
        QVERIFY(!form.webView()->widget()->isVisible());
        QVERIFY2(form.crashNotice()->message()->text().contains(said), qPrintable(form.crashNotice()->message()->text()));
        QVERIFY(form.crashNotice()->message()->text().contains(QStringLiteral("Перезагрузить")));
        QVERIFY(seams->boxes.shown.isEmpty());
        const QString clock = form.panel(1)->text();
        // The scripted clock stands still by itself. Moving it five seconds makes the next tick
        // change the panel, which shows that the window's timer outlives the page's process.
        seams->clock.moment = seams->clock.moment.addSecs(5);
        QTRY_VERIFY_WITH_TIMEOUT(form.panel(1)->text() != clock, 3000);

        form.crashNotice()->reloadButton()->click();
        QVERIFY(form.crashNotice()->isHidden());
        QVERIFY(form.webView()->widget()->isVisible());
        // Recovery depends on what was shown: an opened page is reloaded by the view, while a
        // followed document is rendered again from its current text, with no reload.
        QCOMPARE(seams->webViews.reloads, following ? 0 : 1);
        QCOMPARE(seams->webViews.rendered.size(), following ? renders + 1 : renders);
    }

    // A page whose script never ends answers nothing: it is ended and told as
    // a renderer that ended, with the same reload.
    void aPageThatStopsAnsweringIsEndedWithTheNotice_data()
    {
        QTest::addColumn<bool>("following");
        QTest::newRow("page") << false;
        QTest::newRow("document") << true;
    }
    void aPageThatStopsAnsweringIsEndedWithTheNotice()
    {
        QFETCH(bool, following);
        TestDocument document;
        TestSetting setting;
        TForm2 form;
        showFollowingOrWithAPage(form, document, setting, following);
        AnswerWatch &watch = *form.answerWatch();
        QVERIFY(watch.isWatching());
        QCOMPARE(watch.timer().interval(), AnswerWatch::TickMilliseconds);
        // A page that answers is asked again and again and left alone.
        for (int i = 0; i < 3 * AnswerWatch::TicksToAnswer; ++i)
            watch.tick();
        // One question goes out per tick as long as the last one was answered. The ticks are
        // called by hand, so the test need not wait for the real timer.
        QCOMPARE(seams->webViews.questions, 3 * AnswerWatch::TicksToAnswer);
        QCOMPARE(seams->webViews.unresponsiveEnded, 0);

        seams->webViews.pageAnswers = false;
        watch.tick();
        // The first tick without an answer merely asks. With TicksToAnswer at 5, say, ticks one to
        // five leave the page alone and the sixth ends it.
        for (int i = 1; i < AnswerWatch::TicksToAnswer; ++i)
            watch.tick();
        QCOMPARE(seams->webViews.unresponsiveEnded, 0);
        watch.tick();
        QCOMPARE(seams->webViews.unresponsiveEnded, 1);
        // Watching stops with the notice, otherwise later ticks would go on questioning a page
        // that has already been ended; the reload starts it again.
        QVERIFY(!watch.isWatching());
        QVERIFY(form.crashNotice()->isVisible());
        QVERIFY(!form.webView()->widget()->isVisible());
        const QString told = form.crashNotice()->message()->text();
        QVERIFY2(told.contains(QStringLiteral("перестала отвечать")) && told.contains(QStringLiteral("Перезагрузить")),
                 qPrintable(told));
        QVERIFY(seams->boxes.shown.isEmpty());

        const qsizetype renders = seams->webViews.rendered.size();
        seams->webViews.pageAnswers = true;
        form.crashNotice()->reloadButton()->click();
        QVERIFY(form.webView()->widget()->isVisible());
        QVERIFY(watch.isWatching());
        QCOMPARE(seams->webViews.reloads, following ? 0 : 1);
        QCOMPARE(seams->webViews.rendered.size(), following ? renders + 1 : renders);

        // Hidden, the window asks nothing.
        form.hide();
        QVERIFY(!watch.isWatching());
        const int asked = seams->webViews.questions;
        // The guard sits in tick itself: even a direct call asks nothing while the window is
        // hidden.
        watch.tick();
        QCOMPARE(seams->webViews.questions, asked);
        form.show();
        QVERIFY(watch.isWatching());
    }

    // An edit to a followed document whose page does not answer goes to a
    // fresh page at once, rather than waiting behind the page.
    void anEditGoesToAFreshPageWhileThePageIsSilent()
    {
        TestDocument document;
        TestSetting setting;
        setting.on = true;
        TForm2 form;
        form.setFollowedDocument(&document, &setting);
        showAndWaitForView(form);
        QCOMPARE(seams->webViews.rendered.size(), 1);
        seams->webViews.pageAnswers = false;
        // Runs one tick more than TicksToFallSilent, because the first one just puts the question.
        // Silence is reached before the longer wait that ends a page, as the zero count of ended
        // pages below confirms.
        for (int i = 0; i <= AnswerWatch::TicksToFallSilent; ++i)
            form.answerWatch()->tick();
        QVERIFY(form.answerWatch()->isSilent());
        document.edit(QStringLiteral("<p>исправлено</p>"));
        QTRY_COMPARE(seams->webViews.rendered.size(), 2);
        // Though the change was an edit, it is shown as a replacement, since updating in place
        // would need the page that does not answer. The fresh page also clears the silence.
        QCOMPARE(seams->webViews.rendered[1].showing, DocumentShowing::Replaced);
        QVERIFY(!form.answerWatch()->isSilent());
        QCOMPARE(seams->webViews.unresponsiveEnded, 0);
    }

    void openingAPageAfterTheProcessEndedShowsTheViewAgain()
    {
        TForm2 form;
        showAndWaitForView(form);
        seams->webViews.endRenderer(RendererEnd::Crashed, 11);
        seams->files.answers = {page("f.html")};
        form.N1->trigger();
        // Choosing another page is a second way out of the notice, without its reload button; the
        // notice is hidden rather than destroyed.
        QVERIFY(form.crashNotice()->isHidden());
        QVERIFY(form.webView()->widget()->isVisible());
        QCOMPARE(seams->webViews.navigated.last(), QUrl::fromLocalFile(page("f.html")));
    }

    void aDocumentAboveTwoMegabytesIsShownWhole()
    {
        TestDocument document;
        document.body = QStringLiteral("<html><head><title>big</title></head><body>") +
                        QStringLiteral("<p>строка текста с картинкой <img src=\"pic.png\"></p>\r\n").repeated(100000) +
                        QStringLiteral("</body></html>");
        // A row takes 76 bytes in UTF-8, its 22 Cyrillic letters counting two each, so 100000 rows
        // make about 7.6 million bytes against the 5242880 required here.
        QVERIFY(document.body.toUtf8().size() > 5 * 1024 * 1024);
        TestSetting setting;
        setting.on = true;
        TForm2 form;
        form.setFollowedDocument(&document, &setting);
        showAndWaitForView(form);
        QCOMPARE(seams->webViews.rendered.size(), 1);
        const RenderedPage &shown = seams->webViews.rendered[0];
        // The text reaches the view as a local file, so its size is not bound by the limit of
        // about two megabytes that Qt WebEngine has for HTML passed as a string.
        QVERIFY(shown.file.isLocalFile());
        QCOMPARE(shown.html, document.body);
    }

    void baseUrlIsTheDocumentsFolder_data()
    {
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<QString>("workingFolder");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("saved") << "/home/u/site/index.html" << "/tmp" << QUrl("file:///home/u/site/");
        QTest::newRow("never saved") << "" << "/home/u/work" << QUrl("file:///home/u/work/");
        // The folder here is the root itself, so its slash must not be doubled.
        QTest::newRow("root") << "/a.htm" << "/tmp" << QUrl("file:///");
        QTest::newRow("Cyrillic") << "/home/u/сайт/a.htm" << "/tmp" << QUrl::fromLocalFile("/home/u/сайт/");
    }
    void baseUrlIsTheDocumentsFolder()
    {
        QFETCH(QString, savePath);
        QFETCH(QString, workingFolder);
        QFETCH(QUrl, expected);
        QCOMPARE(DocumentFollower::baseUrlFor(savePath, workingFolder), expected);
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
