#include "web/followed_page_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class FollowedPageFileTest : public QObject {
    Q_OBJECT

private slots:
    void aBaseGoesWhereThePageHasNone_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QString b = QStringLiteral("<base href=\"file:///home/u/site/\">");
        QTest::newRow("fragment") << "<p>x</p>" << b + "<p>x</p>";
        QTest::newRow("empty") << "" << b;
        QTest::newRow("head") << "<!DOCTYPE html><html><head><title>t</title></head>"
                              << "<!DOCTYPE html><html><head>" + b + "<title>t</title></head>";
        QTest::newRow("head with attributes, capitals") << "<HTML>\r\n<HEAD profile=\"x\">\r\n<TITLE>"
                                                        << "<HTML>\r\n<HEAD profile=\"x\">" + b + "\r\n<TITLE>";
        QTest::newRow("header is not head") << "<body><header>h</header>" << b + "<body><header>h</header>";
        QTest::newRow("html alone") << "<html lang=\"ru\"><body>" << "<html lang=\"ru\">" + b + "<body>";
        QTest::newRow("document type alone") << "  <!doctype html>\n<p>x" << "  <!doctype html>" + b + "\n<p>x";
        QTest::newRow("own base kept") << "<head><BASE HREF=\"http://example.org/\"></head>"
                                       << "<head><BASE HREF=\"http://example.org/\"></head>";
        QTest::newRow("base without address") << "<head><base target=\"_blank\">"
                                              << "<head>" + b + "<base target=\"_blank\">";
    }
    void aBaseGoesWhereThePageHasNone()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(FollowedPageFile::withBase(html, QUrl::fromLocalFile("/home/u/site/")), expected);
    }

    void theBaseAddressIsEscaped()
    {
        const QString html = FollowedPageFile::withBase("<p>", QUrl::fromLocalFile("/home/u/a&b \"q\" сайт/"));
        QCOMPARE(html, "<base href=\"" + QUrl::fromLocalFile("/home/u/a&b \"q\" сайт/").toEncoded().replace("&", "&amp;") +
                           "\"><p>");
    }

    void thePageIsOneFileInAPrivateFolder()
    {
        QString folder;
        {
            FollowedPageFile file;
            const QUrl base = QUrl::fromLocalFile("/srv/сайт/");
            const QUrl first = file.write(QStringLiteral("<p>раз</p>"), base);
            QVERIFY(first.isLocalFile());
            const QFileInfo info(first.toLocalFile());
            folder = info.absolutePath();
            QVERIFY(QFileInfo(folder).fileName().startsWith(QStringLiteral("tagloom-preview-")));
            QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther |
                                                        QFile::ExeGroup | QFile::ExeOther),
                     QFile::Permissions());
            QFile page(first.toLocalFile());
            QVERIFY(page.open(QIODevice::ReadOnly));
            QCOMPARE(page.readAll(), "\xEF\xBB\xBF" + FollowedPageFile::withBase("<p>раз</p>", base).toUtf8());
            page.close();

            const QUrl second = file.write(QStringLiteral("<p>два</p>"), base);
            QCOMPARE(second, first);
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().endsWith("<p>два</p>"));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{info.fileName()});
        }
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(FollowedPageFileTest)
#include "test_followed_page_file.moc"
