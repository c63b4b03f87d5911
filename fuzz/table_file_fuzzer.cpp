// libFuzzer harness for one kind of table file, read through the public
// TableSource API exactly as the table page reads it: open, every field name,
// every record's display texts. The kind is fixed at build time by the file
// name the input is stored under (TAGLOOM_FUZZ_TABLE_FILE); when a memo file
// name is given too (TAGLOOM_FUZZ_MEMO_FILE), an input holding the byte
// sequence "\n--memo--\n" is split there: the table before it, the memo after
// (stored under TAGLOOM_FUZZ_OTHER_MEMO_FILE as well, when given).
#include "tables/table_source.h"
#include "base/failure.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *folder = nullptr;

void put(const QString &name, QByteArrayView bytes)
{
    QFile file(folder->filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    folder = new QTemporaryDir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView table(reinterpret_cast<const char *>(data), qsizetype(size));
#ifdef TAGLOOM_FUZZ_MEMO_FILE
    const QByteArrayView separator("\n--memo--\n");
    const qsizetype cut = table.indexOf(separator);
    QByteArrayView memo;
    if (cut >= 0) {
        memo = table.sliced(cut + separator.size());
        table = table.first(cut);
    }
    put(QStringLiteral(TAGLOOM_FUZZ_MEMO_FILE), memo);
#endif
#ifdef TAGLOOM_FUZZ_OTHER_MEMO_FILE
    // The reader picks the memo kind its table's version asks for.
    put(QStringLiteral(TAGLOOM_FUZZ_OTHER_MEMO_FILE), memo);
#endif
    put(QStringLiteral(TAGLOOM_FUZZ_TABLE_FILE), table);

    TableSource source;
    source.setTableName(folder->filePath(QStringLiteral(TAGLOOM_FUZZ_TABLE_FILE)));
    source.setTableChooser([](const QStringList &names) { return std::optional<QString>(names.last()); });
    try {
        source.open();
        for (int i = 0; i < source.fieldCount(); ++i)
            (void)source.fieldName(i);
        // Enough records to reach every part of a small input, never a hang on a large count.
        int records = 0;
        for (source.first(); !source.eof() && records < 10000; source.next(), ++records)
            for (int i = 0; i < source.fieldCount(); ++i)
                (void)source.displayText(i);
    } catch (const Failure &) {
        // A refused file is a correct answer; only crashes, hangs and leaks are faults.
    }
    return 0;
}
