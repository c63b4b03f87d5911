#include <QFile>
#include <QtTest>
#include <memory>
#include <vector>

namespace {
// The flags of the mapping that holds the address ("hg": advised to use large
// pages), or nothing when no mapping holds it.
QByteArray mappingFlags(quintptr at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return "unreadable";
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok = false;
            const quintptr start = line.left(dash).toULongLong(&ok, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = ok && start <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}

bool advisedLargePages(const void *address)
{
    return mappingFlags(reinterpret_cast<quintptr>(address)).split(' ').contains("hg");
}
} // namespace

class LargePagesTest : public QObject {
    Q_OBJECT
private slots:
    void largeBlocksAreAdvisedLargePagesAndGivenBackWhole()
    {
        constexpr std::size_t size = std::size_t(50) << 20;
        auto *bytes = new char[size];
        const auto address = reinterpret_cast<quintptr>(bytes);
        bytes[0] = 'a';
        bytes[size - 1] = 'z';
        QVERIFY(reinterpret_cast<quintptr>(bytes) % alignof(std::max_align_t) == 0);
        QVERIFY(advisedLargePages(bytes));
        QVERIFY(advisedLargePages(bytes + size - 1));
        QCOMPARE(bytes[0] + bytes[size - 1], 'a' + 'z');
        delete[] bytes;
        QVERIFY(mappingFlags(address).isEmpty());
    }

    void smallBlocksComeFromMalloc()
    {
        const auto small = std::make_unique<char[]>(4096);
        QVERIFY(!advisedLargePages(small.get()));
    }

    // A vector that grows past the threshold moves from small to large blocks
    // and keeps its contents.
    void aGrowingVectorKeepsItsContents()
    {
        std::vector<int> numbers;
        for (int i = 0; i < 5 * 1000 * 1000; ++i)
            numbers.push_back(i);
        QVERIFY(advisedLargePages(numbers.data()));
        for (int i = 0; i < int(numbers.size()); i += 9973)
            QCOMPARE(numbers[i], i);
    }

    // Beyond the large blocks it keeps track of, blocks come from malloc.
    void manyLargeBlocksAtOnce()
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 80; ++i) {
            blocks.push_back(std::unique_ptr<char[]>(new char[std::size_t(8) << 20]));
            blocks.back()[0] = char(i);
        }
        int advised = 0;
        for (int i = 0; i < 80; ++i) {
            QCOMPARE(blocks[i][0], char(i));
            advised += advisedLargePages(blocks[i].get());
        }
        QVERIFY(advised > 0 && advised < 80);
    }
};

QTEST_APPLESS_MAIN(LargePagesTest)
#include "test_large_pages.moc"
