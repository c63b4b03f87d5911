// The addresses a previewed page is shown at and what each of them may read.
#include "platform/page_folders.h"
#include "support/test_files.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// QTest keeps column values by meta type, so Refusal has to be known as one before it can stand in
// a data row.
Q_DECLARE_METATYPE(PageFolders::Refusal)

class PageFoldersTest : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // Set once in initTestCase; the tests share this tree and put files of their own in separate
    // temporary folders.
    QString site;

    QString at(const QString &relative) const { return root.filePath(relative); }

    // What the page's folder may hand out for a path as it stands in an address.
    static PageFolders::Opened request(const PageFolders &folders, const QUrl &page, const QString &encodedPath)
    {
        // Scheme and host come from the page, so the request carries that page's token. The path
        // is joined on as text to keep its percent escapes and dots as written: "..%2Fsecret.txt"
        // has to reach open() in that form for the rows about escapes to mean anything.
        return folders.open(QUrl(page.scheme() + QStringLiteral("://") + page.host() + u'/' + encodedPath));
    }

private slots:
    void initTestCase()
    {
        // Runs once before the tests. If the tree cannot be built, QTest skips the test functions
        // instead of running them on half a tree.
        QVERIFY(root.isValid());
        site = at(QStringLiteral("site"));
        for (const char *folder : {"site/css", "site/sub", "site/.hidden", "elsewhere"})
            QVERIFY(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        writeFile(at("site/index.html"), "<p>index</p>");
        writeFile(at("site/css/style.css"), "p {}");
        writeFile(at("site/.hidden/key"), "key");
        writeFile(at("site/.env"), "env");
        writeFile(at("site/страница №1.html"), "<p>1</p>");
        writeFile(at("secret.txt"), "secret");
        writeFile(at("elsewhere/page.html"), "<p>elsewhere</p>");
        QVERIFY(QFile::link(at("site/css/style.css"), at("site/inside-link")));
        QVERIFY(QFile::link(at("secret.txt"), at("site/out-link")));
        // This link leads to the parent of site, which makes a loop: site/up/secret.txt is a file
        // outside the folder, while site/up/site is the folder itself again. Both uses are tested
        // below.
        QVERIFY(QFile::link(root.path(), at("site/up")));
        // The link has an ordinary name and only its target is hidden, so a check of the requested
        // name alone would let it through.
        QVERIFY(QFile::link(at("site/.hidden/key"), at("site/key-link")));
        QVERIFY(QFile::link(at("elsewhere/page.html"), at("site/linked-page.html")));
        // Opening a FIFO for reading normally waits for a writer, and none comes here. A request
        // that opened it the plain way would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(at("site/fifo")).constData(), 0600), 0);
    }

    void whatAPageMayRead_data()
    {
        QTest::addColumn<QString>("path"); // as it stands in the address
        QTest::addColumn<PageFolders::Refusal>("refusal");
        QTest::addColumn<QByteArray>("bytes");
        using R = PageFolders::Refusal;
        QTest::newRow("the page") << "index.html" << R::None << QByteArray("<p>index</p>");
        QTest::newRow("a folder under it") << "css/style.css" << R::None << QByteArray("p {}");
        // The escapes are the UTF-8 bytes of "страница №1.html": %20 is the space and %E2%84%96
        // the № sign, followed by a plain 1.
        QTest::newRow("an encoded name") << "%D1%81%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0%20%E2%84%961.html"
                                         << R::None << QByteArray("<p>1</p>");
        QTest::newRow("a link within the folder") << "inside-link" << R::None << QByteArray("p {}");
        QTest::newRow("up and out") << "../secret.txt" << R::Outside << QByteArray();
        // The escape %2F becomes a slash once decoded, so the path is "../secret.txt". The limit
        // has to hold for the decoded path, not for the text of the address.
        QTest::newRow("up through an encoded slash") << "..%2Fsecret.txt" << R::Outside << QByteArray();
        // Decodes to "css/../../secret.txt": the first step up returns to site, the second leaves
        // it.
        QTest::newRow("dots encoded") << "css/%2E%2E%2F%2E%2E%2Fsecret.txt" << R::Outside << QByteArray();
        // The name lies within the folder but its target does not, so links must be resolved
        // before the comparison.
        QTest::newRow("a link out of the folder") << "out-link" << R::Outside << QByteArray();
        QTest::newRow("through a linked folder") << "up/secret.txt" << R::Outside << QByteArray();
        // The file exists inside the folder, yet hidden names are refused with the same answer as
        // files outside it.
        QTest::newRow("a hidden file") << ".env" << R::Outside << QByteArray();
        QTest::newRow("in a hidden folder") << ".hidden/key" << R::Outside << QByteArray();
        QTest::newRow("a link to a hidden file") << "key-link" << R::Outside << QByteArray();
        QTest::newRow("a FIFO") << "fifo" << R::NotAFile << QByteArray();
        QTest::newRow("a folder") << "sub" << R::NotAFile << QByteArray();
        // An empty path leaves an address that ends in the slash after the host, which stands for
        // the folder.
        QTest::newRow("the folder itself") << "" << R::NotAFile << QByteArray();
        QTest::newRow("nothing there") << "missing.png" << R::Missing << QByteArray();
    }
    void whatAPageMayRead()
    {
        QFETCH(QString, path);
        QFETCH(PageFolders::Refusal, refusal);
        QFETCH(QByteArray, bytes);
        PageFolders folders;
        const QUrl page = folders.addressOf(at("site/index.html"));
        const PageFolders::Opened opened = request(folders, page, path);
        QCOMPARE(opened.refusal, refusal);
        // The file pointer is set exactly when there is no refusal, so callers may test either
        // one.
        QCOMPARE(bool(opened.file), refusal == PageFolders::Refusal::None);
        if (opened.file)
            QCOMPARE(opened.file->readAll(), bytes);
    }

    void eachFolderHasATokenOfItsOwn()
    {
        PageFolders folders;
        const QUrl page = folders.addressOf(at("site/index.html"));
        QCOMPARE(page.scheme(), QStringLiteral("tagloom-page"));
        // The host part is the folder's token, 32 characters long; the path after it is relative
        // to that folder.
        QCOMPARE(page.host().size(), 32);
        QCOMPARE(page.path(), QStringLiteral("/index.html"));
        // The same folder, reached by another path too, keeps its token.
        QCOMPARE(folders.addressOf(at("site/css/../страница №1.html")).host(), page.host());
        // The path runs through the up link and back into site. It gets the same token, so folders
        // are told apart by where they really are, not by how the path is spelt.
        QCOMPARE(folders.addressOf(at("site/up/site/index.html")).host(), page.host());
        const QUrl other = folders.addressOf(at("elsewhere/page.html"));
        QVERIFY(other.host() != page.host());
        // There is an index.html in site but none in elsewhere. Missing shows that the token alone
        // decides which folder is searched.
        QCOMPARE(request(folders, other, QStringLiteral("index.html")).refusal, PageFolders::Refusal::Missing);
        // Another session's tokens mean nothing here.
        QCOMPARE(PageFolders().open(page).refusal, PageFolders::Refusal::UnknownFolder);
        // A file address carries no token, so it is refused even though the file it names is a
        // page of a known folder.
        QCOMPARE(folders.open(QUrl::fromLocalFile(at("site/index.html"))).refusal, PageFolders::Refusal::UnknownFolder);
    }

    void addressesLeadBackToTheirFiles()
    {
        PageFolders folders;
        const QString name = at("site/страница №1.html");
        const QUrl page = folders.addressOf(name);
        // The expected path is canonical because the temporary folder may itself be reached
        // through a link, and the address leads back to the resolved file.
        QCOMPARE(folders.localAddress(page), QUrl::fromLocalFile(QFileInfo(name).canonicalFilePath()));
        QUrl withFragment = page;
        withFragment.setFragment(QStringLiteral("конец"));
        QCOMPARE(folders.localAddress(withFragment).fragment(), QStringLiteral("конец"));
        const QUrl remote(QStringLiteral("https://example.org/a.html"));
        // An address of another scheme comes back unchanged, so callers can pass in whatever
        // address they hold.
        QCOMPARE(folders.localAddress(remote), remote);
    }

    // The followed document: its text is a file of the program's, shown in the document's folder.
    void aStandInIsShownInTheFolderItStandsIn()
    {
        QTemporaryDir runtime;
        const QString pageFile = runtime.filePath(QStringLiteral("document.html"));
        writeFile(pageFile, "<p>followed</p>");
        PageFolders folders;
        // The page's bytes come from pageFile, while site supplies the neighbours. The address
        // takes its last part from the file's name, although site holds no document.html.
        const QUrl page = folders.addressOfStandIn(pageFile, site);
        QCOMPARE(page.path(), QStringLiteral("/document.html"));
        // Asking again for the same pair gives an equal address, so a page can be shown anew
        // without its address changing.
        QCOMPARE(folders.addressOfStandIn(pageFile, site), page);
        QVERIFY(folders.addressOf(at("site/index.html")).host() != page.host());
        PageFolders::Opened opened = folders.open(page);
        QVERIFY(opened.file);
        QCOMPARE(opened.file->readAll(), QByteArray("<p>followed</p>"));
        QCOMPARE(opened.mimeType, QByteArray("text/html"));
        QCOMPARE(request(folders, page, QStringLiteral("css/style.css")).refusal, PageFolders::Refusal::None);
        QCOMPARE(request(folders, page, QStringLiteral("../secret.txt")).refusal, PageFolders::Refusal::Outside);
        // The way back leads to the program's file, not to a document.html inside site.
        QCOMPARE(folders.localAddress(page), QUrl::fromLocalFile(pageFile));
    }

    // A page opened through a link to a file elsewhere shows; its neighbours are those of the link.
    void aLinkedPageIsShownWithTheFolderItWasOpenedIn()
    {
        PageFolders folders;
        // The link's target lies outside site, where a plain request such as out-link is refused.
        // It opens here because addressOf was given this very page.
        const QUrl page = folders.addressOf(at("site/linked-page.html"));
        PageFolders::Opened opened = folders.open(page);
        QVERIFY(opened.file);
        QCOMPARE(opened.file->readAll(), QByteArray("<p>elsewhere</p>"));
        // Only site has an index.html, so finding it proves the neighbours are not taken from
        // elsewhere.
        QCOMPARE(request(folders, page, QStringLiteral("index.html")).refusal, PageFolders::Refusal::None);
    }

    void mediaTypesComeFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("html") << "a.html" << QByteArray("text/html");
        QTest::newRow("htm in capitals") << "A.HTM" << QByteArray("text/html");
        QTest::newRow("shtml") << "a.shtml" << QByteArray("text/html");
        QTest::newRow("css") << "sub/a.css" << QByteArray("text/css");
        QTest::newRow("png") << "a.png" << QByteArray("image/png");
        QTest::newRow("jpeg") << "a.jpg" << QByteArray("image/jpeg");
        QTest::newRow("svg") << "a.svg" << QByteArray("image/svg+xml");
        QTest::newRow("unknown") << "a.zzzq" << QByteArray("application/octet-stream");
        QTest::newRow("no extension") << "page-1" << QByteArray("application/octet-stream");
    }
    void mediaTypesComeFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        // No such files exist: the type is worked out from the name alone, without regard to case,
        // and falls back to application/octet-stream.
        QCOMPARE(PageFolders::mimeTypeOf(name), type);
    }

    // UTF-8 is said so; other text goes by what it declares or by the view's default.
    void textIsMarkedUtf8WhenItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("UTF-8 page") << "u.html" << QByteArray("<p>Привет</p>") << QByteArray("text/html;charset=utf-8");
        // CF opens a two-byte UTF-8 sequence, but F0 cannot continue it, so the text is not UTF-8
        // and the type stays without a charset.
        QTest::newRow("windows-1251 page") << "w.html" << QByteArray("<p>\xcf\xf0\xe8</p>") << QByteArray("text/html");
        // Plain ASCII is valid UTF-8 too, but it gets no charset: the mark needs at least one
        // character beyond ASCII.
        QTest::newRow("ASCII style") << "a.css" << QByteArray("p { color: red }") << QByteArray("text/css");
        QTest::newRow("UTF-8 style") << "u.css" << QByteArray("p:after { content: 'ё' }")
                                     << QByteArray("text/css;charset=utf-8");
        // D0 96 is a valid UTF-8 pair, yet a picture type gets no charset whatever its bytes hold.
        QTest::newRow("picture") << "p.png" << QByteArray("\x89PNG\r\n\x1a\n\xd0\x96") << QByteArray("image/png");
    }
    void textIsMarkedUtf8WhenItIs()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QTemporaryDir folder;
        writeFile(folder.filePath(name), bytes);
        PageFolders folders;
        PageFolders::Opened opened = folders.open(folders.addressOf(folder.filePath(name)));
        QVERIFY(opened.file);
        QCOMPARE(opened.mimeType, type);
        // Whatever open() reads to judge the encoding, the file it hands over must still yield its
        // content from the first byte.
        QCOMPARE(opened.file->readAll(), bytes);
    }

    void scriptsAreServedAsScripts()
    {
        const QByteArray type = PageFolders::mimeTypeOf(QStringLiteral("a.js"));
        // Both names are in use for JavaScript, so either one passes.
        QVERIFY2(type == "application/javascript" || type == "text/javascript", type.constData());
    }
};

QTEST_GUILESS_MAIN(PageFoldersTest)
#include "test_page_folders.moc"
