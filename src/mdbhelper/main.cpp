// tagloom-mdb-reader: reads one Access database through libmdb and writes its
// table names or one table's rows to standard output (see
// tables/access_reader_protocol.h). It runs as a child of Tagloom with CPU and
// memory limits, so that a damaged file that sends libmdb into an endless loop
// or an endless allocation ends this process alone.
#include "tables/access_reader_protocol.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <glib.h>
#include <mdbtools.h>

static_assert(int(AccessReaderProtocol::Bool) == int(MDB_BOOL) && int(AccessReaderProtocol::Byte) == int(MDB_BYTE)
              && int(AccessReaderProtocol::Int) == int(MDB_INT) && int(AccessReaderProtocol::LongInt) == int(MDB_LONGINT)
              && int(AccessReaderProtocol::Money) == int(MDB_MONEY) && int(AccessReaderProtocol::Float) == int(MDB_FLOAT)
              && int(AccessReaderProtocol::Double) == int(MDB_DOUBLE) && int(AccessReaderProtocol::DateTime) == int(MDB_DATETIME)
              && int(AccessReaderProtocol::Binary) == int(MDB_BINARY) && int(AccessReaderProtocol::Text) == int(MDB_TEXT)
              && int(AccessReaderProtocol::Ole) == int(MDB_OLE) && int(AccessReaderProtocol::Memo) == int(MDB_MEMO)
              && int(AccessReaderProtocol::Numeric) == int(MDB_NUMERIC),
              "the column type codes sent to the parent are libmdb's");

namespace {

namespace Protocol = AccessReaderProtocol;

constexpr size_t bindSize = 65536; // the longest text or memo value taken whole

void limitSelf()
{
    const rlimit cpu{Protocol::cpuSeconds, Protocol::cpuSeconds + 1}; // SIGXCPU, then SIGKILL
    const rlimit memory{Protocol::addressSpaceBytes, Protocol::addressSpaceBytes};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCore);
}

void putTag(Protocol::Tag tag) { std::fputc(tag, stdout); }

void putNumber(std::int64_t number)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(std::uint64_t(number) >> (8 * i));
    std::fwrite(bytes, 1, sizeof bytes, stdout);
}

void putText(const char *text, size_t length)
{
    putNumber(std::int64_t(length));
    std::fwrite(text, 1, length, stdout);
}

void putText(const std::string &text) { putText(text.data(), text.size()); }

[[noreturn]] void fail(const std::string &reason)
{
    putTag(Protocol::Error);
    putText(reason);
    std::fflush(stdout);
    std::exit(2);
}

class AccessFile {
public:
    explicit AccessFile(const char *path)
    {
        m_mdb = mdb_open(path, MDB_NOFLAGS);
        if (!m_mdb) fail("It is not a readable Access database");
        const long long pageSize = m_mdb->fmt ? m_mdb->fmt->pg_size : 0;
        struct stat status {};
        if (pageSize <= 0 || stat(path, &status) != 0 || status.st_size % pageSize != 0) fail("The file is cut short");
        mdb_set_bind_size(m_mdb, bindSize);
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(m_mdb, "%Y-%m-%d");
        mdb_set_boolean_fmt_numbers(m_mdb);
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) fail("Its list of tables cannot be read");
    }
    ~AccessFile() { mdb_close(m_mdb); }
    AccessFile(const AccessFile &) = delete;
    AccessFile &operator=(const AccessFile &) = delete;

    // The catalog entries of the user's tables, in catalog order.
    std::vector<MdbCatalogEntry *> userTables() const
    {
        std::vector<MdbCatalogEntry *> tables;
        for (guint i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) tables.push_back(entry);
        }
        return tables;
    }

private:
    MdbHandle *m_mdb = nullptr;
};

int writeTableNames(const char *path)
{
    const AccessFile file(path);
    const std::vector<MdbCatalogEntry *> tables = file.userTables();
    if (tables.empty()) fail("It holds no tables");
    for (MdbCatalogEntry *entry : tables) {
        putTag(Protocol::Table);
        putText(entry->object_name, std::strlen(entry->object_name));
    }
    putTag(Protocol::End);
    return 0;
}

int writeRows(const char *path, const std::string &tableName)
{
    const AccessFile file(path);
    MdbCatalogEntry *entry = nullptr;
    for (MdbCatalogEntry *candidate : file.userTables())
        if (tableName == candidate->object_name) entry = candidate;
    if (!entry) fail("It holds no table \"" + tableName + "\"");

    MdbTableDef *table = mdb_read_table(entry);
    if (!table) fail("Table \"" + tableName + "\" cannot be read");
    if (!mdb_read_columns(table)) fail("The columns of \"" + tableName + "\" cannot be read");
    mdb_rewind_table(table);

    const size_t columns = table->num_cols;
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(bindSize + 1, '\0'));
    std::vector<int> lengths(columns, 0);
    std::vector<bool> logical(columns, false);
    putTag(Protocol::Columns);
    putNumber(std::int64_t(columns));
    for (size_t i = 0; i < columns; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        putNumber(column->col_type);
        putText(column->name, std::strlen(column->name));
        logical[i] = column->col_type == MDB_BOOL;
        mdb_bind_column(table, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    putTag(Protocol::Count);
    putNumber(std::int64_t(table->num_rows));

    std::uint64_t fetched = 0;
    while (mdb_fetch_row(table)) {
        ++fetched;
        putTag(Protocol::Row);
        for (size_t i = 0; i < columns; ++i) {
            const char *text = buffers[i].data();
            // libmdb leaves the length of a logical unset; its text is "0" or "1"
            const size_t length = logical[i] ? std::strlen(text) : size_t(std::clamp(lengths[i], 0, int(bindSize)));
            putText(text, length);
        }
    }
    if (fetched < table->num_rows)
        fail("Table \"" + tableName + "\" is damaged: " + std::to_string(fetched) + " of its "
             + std::to_string(table->num_rows) + " rows can be read");
    mdb_free_tabledef(table);
    putTag(Protocol::End);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    limitSelf();
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    const std::string command = argc > 1 ? argv[1] : "";
    int result = 1;
    if (command == "tables" && argc == 3) result = writeTableNames(argv[2]);
    else if (command == "rows" && argc == 4) result = writeRows(argv[2], argv[3]);
    else std::fprintf(stderr, "usage: %s tables FILE | rows FILE TABLE\n", Protocol::programName);
    std::fflush(stdout);
    return result;
}
