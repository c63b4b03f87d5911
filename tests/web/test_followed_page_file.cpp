/*
 * Follows a page file through its life: no address before the first write, then one local file
 * that later writes replace under the same address, and no folder left once the object is gone.
 * The inner block sets that end, since leaving it destroys the object.
 */
#include "web/followed_page_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class FollowedPageFileTest : public QObject {
    Q_OBJECT

private slots:
    void thePageIsOneFileInAPrivateFolder()
    {
        // Declared outside the block so that the path outlives the object and can be looked up
        // afterwards.
        QString folder;
        {
            FollowedPageFile file;
            QVERIFY(file.address().isEmpty());
            QVERIFY(file.write(QStringLiteral("<head><title>раз</title></head><p>раз</p>")).succeeded());
            const QUrl first = file.address();
            QVERIFY(first.isLocalFile());
            const QFileInfo info(first.toLocalFile());
            folder = info.absolutePath();
            QVERIFY(QFileInfo(folder).fileName().startsWith(QStringLiteral("tagloom-preview-")));
            QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther |
                                                        QFile::ExeGroup | QFile::ExeOther),
                     QFile::Permissions());
            QFile page(first.toLocalFile());
            QVERIFY(page.open(QIODevice::ReadOnly));
            // The text as it is, marked as UTF-8: the view shows it in the document's folder.
            QCOMPARE(page.readAll(), "\xEF\xBB\xBF" + QStringLiteral("<head><title>раз</title></head><p>раз</p>").toUtf8());
            // Closed and opened again by name, to read what the address leads to after the second
            // write.
            page.close();

            QVERIFY(file.write(QStringLiteral("<p>два</p>")).succeeded());
            QCOMPARE(file.address(), first);
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().endsWith("<p>два</p>"));
            // Hidden files are listed too, so a leftover temporary file would show.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{info.fileName()});
        }
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(FollowedPageFileTest)
#include "test_followed_page_file.moc"
