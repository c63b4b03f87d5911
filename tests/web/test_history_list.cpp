/*
 * Checks a list of entries that either keeps the order of arrival or stays sorted without regard
 * to case. A list is sorted from the start when built with true, or from the call to
 * sortFromNowOn. In both modes add returns the place where the entry landed. The file tests go
 * through loadIfExists, add and save, and compare the bytes on disk as well as the entries.
 */
#include "text/text_codec.h"
#include "base/failure.h"
#include "web/history_list.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "support/test_files.h"

namespace {
} // namespace

class HistoryListTest : public QObject {
    Q_OBJECT
private slots:
    void sortedListPlacesEveryEntry_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case ignored") << QStringList{"yandex.ru", "Altavista", "www.b.ru", "apport"}
                                      << QStringList{"Altavista", "apport", "www.b.ru", "yandex.ru"};
        QTest::newRow("repeats and empty kept") << QStringList{"b", "", "a", "b", ""}
                                                << QStringList{"", "", "a", "b", "b"};
        QTest::newRow("equal ignoring case keep arrival order") << QStringList{"ABC", "abc", "Abc"}
                                                                << QStringList{"ABC", "abc", "Abc"};
        // Ё is placed as Е: "Ёлка" comes before "ель" because к precedes ь. By code point Ё would
        // stand ahead of the whole alphabet.
        QTest::newRow("cyrillic with yo") << QStringList{"яндекс", "Ёлка", "ель", "Еда", "жук"}
                                          << QStringList{"Еда", "Ёлка", "ель", "жук", "яндекс"};
    }
    void sortedListPlacesEveryEntry()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        HistoryList list(true);
        for (const QString &entry : added) {
            // The index is checked right after each add, since a later entry may be inserted
            // before this one and shift it.
            const int index = list.add(entry);
            QCOMPARE(list.entries().at(index), entry);
        }
        QCOMPARE(list.entries(), expected);
    }

    void unsortedListKeepsOrderUntilSorted()
    {
        HistoryList list;
        for (const QString &entry : QStringList{"c", "A", "", "b", "a"}) {
            const int index = list.add(entry);
            QCOMPARE(index, int(list.entries().size() - 1));
        }
        QCOMPARE(list.entries(), (QStringList{"c", "A", "", "b", "a"}));

        const QList<int> order = list.sortFromNowOn();
        QVERIFY(list.isSorted());
        QCOMPARE(list.entries(), (QStringList{"", "A", "a", "b", "c"}));
        // Each number is the old index of the entry now in that place: "" was at 2, "A" at 1, "a"
        // at 4, "b" at 3 and "c" at 0. "A" stays ahead of "a" because it arrived first.
        QCOMPARE(order, (QList<int>{2, 1, 4, 3, 0}));

        // "B" equals "b" when case is ignored and goes after it, from index 3 to 4.
        QCOMPARE(list.add("B"), 4);
        QCOMPARE(list.entries(), (QStringList{"", "A", "a", "b", "B", "c"}));
    }

    void loadsAndSavesTextListFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Adr.txt");

        HistoryList missing(true);
        // A missing file is no failure and leaves the list empty, unlike a path that exists but
        // cannot be read.
        missing.loadIfExists(path);
        QVERIFY(missing.entries().isEmpty());

        // The breaks are mixed on purpose: CR LF, LF and CR each end a line, and the blank line
        // becomes an empty entry.
        writeFile(path, "www.z.ru\r\n\r\nWWW.A.RU\nftp.b\rwww.a.ru\r\n");
        HistoryList list(true);
        list.loadIfExists(path);
        QCOMPARE(list.entries(), (QStringList{"", "ftp.b", "WWW.A.RU", "www.a.ru", "www.z.ru"}));
        list.add("www.z.ru");
        list.save(path);
        QCOMPARE(fileBytes(path), QByteArray("\r\nftp.b\r\nWWW.A.RU\r\nwww.a.ru\r\nwww.z.ru\r\nwww.z.ru\r\n"));

        HistoryList inFileOrder;
        inFileOrder.loadIfExists(path);
        // An empty entry at the end must be saved as a break of its own, or it would be lost on
        // the next load.
        inFileOrder.add("");
        inFileOrder.save(path);
        QCOMPARE(fileBytes(path), QByteArray("\r\nftp.b\r\nWWW.A.RU\r\nwww.a.ru\r\nwww.z.ru\r\nwww.z.ru\r\n\r\n"));
    }

    void addressesKeepTheirCharactersAcrossSaveAndLoad_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows-1251") << QStringLiteral("http://сайт.рф") << QByteArray("http://\xF1\xE0\xE9\xF2.\xF0\xF4\r\n");
        // One character outside Windows-1251 turns the file into UTF-8 without a mark, with no
        // references, so loading has to tell the encoding from the bytes.
        QTest::newRow("beyond windows-1251") << QStringLiteral("http://例子.中国") << QStringLiteral("http://例子.中国\r\n").toUtf8();
    }
    void addressesKeepTheirCharactersAcrossSaveAndLoad()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Spisok.txt");
        HistoryList list;
        list.add(entry);
        list.save(path);
        QCOMPARE(fileBytes(path), bytes);
        HistoryList again;
        again.loadIfExists(path);
        QCOMPARE(again.entries(), QStringList{entry});
    }

    void unreadableOrUnwritableFileFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Adr.txt");
        // A folder under the file's name makes both reading and writing fail, even for root, whom
        // permission bits would not stop.
        QVERIFY(QDir(dir.path()).mkdir("Adr.txt"));
        HistoryList list(true);
        QVERIFY_THROWS_EXCEPTION(Failure, list.loadIfExists(path));
        list.add("www.a.ru");
        QVERIFY_THROWS_EXCEPTION(Failure, list.save(path));
        // The failed load and save leave the entries as they were.
        QCOMPARE(list.entries(), QStringList{"www.a.ru"});
    }
};

QTEST_GUILESS_MAIN(HistoryListTest)
#include "test_history_list.moc"
