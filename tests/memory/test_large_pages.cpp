/*
 * Checks where operator new places memory: large blocks on mappings of their own that are advised
 * to use large pages, other blocks in malloc's memory. The evidence comes from the kernel's list
 * of the process's mappings, where mappingFlags looks up an address and advisedLargePages tests
 * for one flag. The tests also check that contents survive and that a freed large block leaves no
 * mapping behind.
 */
#include "memory/large_pages.h"
#include <QFile>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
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
        // A mapping starts with a line such as "7f00-7f80 rw-p", with a dash before the first
        // space; here dash is 4 and space 9, so the end address is the 4 characters from position
        // 5. The lines of details below it belong to the same mapping.
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok = false;
            const quintptr start = line.left(dash).toULongLong(&ok, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            // The end address is exclusive. Text before the dash that is not hexadecimal clears
            // ok, and the line then counts as holding nothing.
            inside = ok && start <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    // Empty means that no mapping was found, which differs from "unreadable"; the check after
    // freeing relies on this.
    return {};
}

bool advisedLargePages(const void *address)
{
    return mappingFlags(reinterpret_cast<quintptr>(address)).split(' ').contains("hg");
}

bool systemHasLargePages()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    // The mode in force stands in brackets, as in "always [madvise] never", so the word never
    // alone proves nothing.
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

constexpr std::size_t Large = std::size_t(50) << 20;

// Each form of new with the delete that matches it.
struct Form {
    std::function<void *()> take;
    std::function<void(void *)> give;
};
} // namespace
// Lets QTest keep a Form in a data column. The macro has to stand at global scope, outside the
// namespace.
Q_DECLARE_METATYPE(Form)

class LargePagesTest : public QObject {
    Q_OBJECT
private slots:
    // A skip here skips all the tests of the class.
    void initTestCase()
    {
        if (!TAGLOOM_LARGE_PAGES)
            QSKIP("a sanitizer build keeps the sanitizer's own operator new");
        if (!systemHasLargePages())
            QSKIP("the system gives no large pages");
    }

    void largeBlocksAreAdvisedLargePagesAndGivenBackWhole_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<std::size_t>("alignment");
        QTest::addColumn<bool>("mapped"); // on large pages of its own, rather than from malloc
        const auto al = [](std::size_t a) { return std::align_val_t(a); };
        QTest::newRow("new") << Form{[] { return ::operator new(Large); }, [](void *p) { ::operator delete(p); }}
                             << alignof(std::max_align_t) << true;
        QTest::newRow("new[]") << Form{[] { return ::operator new[](Large); }, [](void *p) { ::operator delete[](p); }}
            << alignof(std::max_align_t) << true;
        QTest::newRow("nothrow new") << Form{[] { return ::operator new(Large, std::nothrow); },
                                             [](void *p) { ::operator delete(p, std::nothrow); }}
                                     << alignof(std::max_align_t) << true;
        QTest::newRow("new aligned to 64")
            << Form{[al] { return ::operator new(Large, al(64)); }, [al](void *p) { ::operator delete(p, al(64)); }}
            << std::size_t(64) << true;
        QTest::newRow("new[] aligned to 4096, from aligned_alloc")
            << Form{[al] { return ::operator new[](Large, al(4096)); }, [al](void *p) { ::operator delete[](p, al(4096)); }}
            << std::size_t(4096) << false;
        // The largest size that still comes from malloc. Plain delete is a valid match for nothrow
        // new.
        QTest::newRow("nothrow new just below the threshold")
            << Form{[] { return ::operator new(LargePages::Threshold - 1, std::nothrow); }, [](void *p) { ::operator delete(p); }}
            << alignof(std::max_align_t) << false;
    }
    void largeBlocksAreAdvisedLargePagesAndGivenBackWhole()
    {
        QFETCH(Form, form);
        QFETCH(std::size_t, alignment);
        QFETCH(bool, mapped);
        auto *bytes = static_cast<char *>(form.take());
        QVERIFY(bytes);
        const auto address = reinterpret_cast<quintptr>(bytes);
        QCOMPARE(address % alignment, quintptr(0));
        // The smallest block has Threshold - 1 bytes, so this is its last valid index; in the
        // larger blocks it lies further inside.
        const std::size_t last = LargePages::Threshold - 2;
        bytes[0] = 'a';
        bytes[last] = 'z';
        QCOMPARE(advisedLargePages(bytes), mapped);
        QCOMPARE(advisedLargePages(bytes + last), mapped);
        QCOMPARE(bytes[0] + bytes[last], 'a' + 'z');
        form.give(bytes);
        // Checked only for blocks with their own mapping, since malloc may keep freed memory
        // mapped. The address was saved as a number before the block was freed.
        if (mapped)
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
        // Five million ints of 4 bytes take 20 MB, enough for the final block to be a large one.
        QVERIFY(advisedLargePages(numbers.data()));
        for (int i = 0; i < int(numbers.size()); i += 9973)
            QCOMPARE(numbers[i], i);
    }

    // Beyond the large blocks it keeps track of, blocks come from malloc.
    void manyLargeBlocksAtOnce()
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 80; ++i) {
            // Plain new char[] leaves the bytes unset, whereas make_unique would write zeros to
            // all 640 MiB.
            blocks.push_back(std::unique_ptr<char[]>(new char[std::size_t(8) << 20]));
            // A different value per block, so that two blocks sharing memory would show up below.
            blocks.back()[0] = char(i);
        }
        int advised = 0;
        for (int i = 0; i < 80; ++i) {
            QCOMPARE(blocks[i][0], char(i));
            advised += advisedLargePages(blocks[i].get());
        }
        // Both limits matter: some blocks must get large pages, and some must have gone to malloc
        // once the tracked ones ran out.
        QVERIFY(advised > 0 && advised < 80);
    }
};

// Nothing here needs an application object, so none is created.
QTEST_APPLESS_MAIN(LargePagesTest)
#include "test_large_pages.moc"
