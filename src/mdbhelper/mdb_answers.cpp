/*
 * Answers one command by reading an Access database through libmdb and writing tagged messages to
 * a stream. answer() checks the arguments and calls writeTableNames or writeRows; each opens its
 * own AccessFile and writes through the shared AnswerWriter. A problem with the file is thrown as
 * Refused and becomes an Error message in answer(). Since messages go out as reading proceeds, an
 * Error can follow rows already written; only the End message marks a complete answer.
 */
#include "mdbhelper/mdb_answers.h"
#include "tables/access_reader_protocol.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include <glib.h>
#include <mdbtools.h>

// writeRows sends libmdb's col_type untranslated, so the build must stop if the protocol's codes
// ever differ from libmdb's.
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

// A file libmdb cannot read; its reason goes to the parent as an Error message.
struct Refused {
    std::string reason;
};

// Encodes the parts of a message on a stream it borrows and does not close. It allocates nothing
// itself, which sendFailure relies on when memory has run out.
class AnswerWriter {
public:
    explicit AnswerWriter(std::FILE *out) : m_out(out) {}

    void tag(Protocol::Tag tag) { std::fputc(tag, m_out); }

    void number(std::int64_t number)
    {
        // Eight bytes, lowest first, whatever the machine's own order: 258 goes out as 2, 1 and
        // six zeros. The unsigned cast makes -1 eight bytes of 255.
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(std::uint64_t(number) >> (8 * i));
        std::fwrite(bytes, 1, sizeof bytes, m_out);
    }

    void text(const char *text, size_t length)
    {
        // The length goes first and no terminator follows, so "abc" takes 8 + 3 = 11 bytes and a
        // value may itself contain zero bytes.
        number(std::int64_t(length));
        std::fwrite(text, 1, length, m_out);
    }

private:
    std::FILE *m_out;
};

// Owns the libmdb handle for one database. Once constructed, the handle is open and its catalog
// read.
class AccessFile {
public:
    explicit AccessFile(const char *path)
    {
        m_mdb = mdb_open(path, MDB_NOFLAGS);
        if (!m_mdb) throw Refused{"It is not a readable Access database"};
        const long long pageSize = m_mdb->fmt ? m_mdb->fmt->pg_size : 0;
        struct stat status {};
        // A whole file is an exact number of pages: with pages of 4096, 12288 bytes pass, while
        // 10000 leave 1808 over and are refused. The page size is tested first, so the remainder
        // never divides by zero.
        if (pageSize <= 0 || stat(path, &status) != 0 || status.st_size % pageSize != 0) {
            // A constructor that throws gets no destructor call, so each refusal after mdb_open
            // must close the handle itself.
            mdb_close(m_mdb);
            throw Refused{"The file is cut short"};
        }
        // Has to agree with the buffers writeRows allocates, which are one byte longer than this.
        mdb_set_bind_size(m_mdb, bindSize);
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(m_mdb, "%Y-%m-%d");
        mdb_set_boolean_fmt_numbers(m_mdb);
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            throw Refused{"Its list of tables cannot be read"};
        }
    }
    ~AccessFile() { mdb_close(m_mdb); }
    AccessFile(const AccessFile &) = delete;
    AccessFile &operator=(const AccessFile &) = delete;

    // The catalog entries of the user's tables, in catalog order.
    std::vector<MdbCatalogEntry *> userTables() const
    {
        // The entries belong to the handle's catalog, so the pointers are good only while this
        // AccessFile lives.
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

void writeTableNames(const char *path, AnswerWriter &out)
{
    const AccessFile file(path);
    const std::vector<MdbCatalogEntry *> tables = file.userTables();
    // A database without user tables is reported as an error, not as an empty list.
    if (tables.empty()) throw Refused{"It holds no tables"};
    for (MdbCatalogEntry *entry : tables) {
        out.tag(Protocol::Table);
        out.text(entry->object_name, std::strlen(entry->object_name));
    }
    out.tag(Protocol::End);
}

void writeRows(const char *path, const std::string &tableName, AnswerWriter &out)
{
    const AccessFile file(path);
    MdbCatalogEntry *entry = nullptr;
    // The name must match exactly, case included. The loop does not stop at a match, so the last
    // of several equal names would win.
    for (MdbCatalogEntry *candidate : file.userTables())
        if (tableName == candidate->object_name) entry = candidate;
    if (!entry) throw Refused{"It holds no table \"" + tableName + "\""};

    // Declared after file, so it is destroyed first and the table is freed while its database is
    // still open.
    const std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)> table(mdb_read_table(entry), &mdb_free_tabledef);
    if (!table) throw Refused{"Table \"" + tableName + "\" cannot be read"};
    if (!mdb_read_columns(table.get())) throw Refused{"The columns of \"" + tableName + "\" cannot be read"};
    mdb_rewind_table(table.get());

    const size_t columns = table->num_cols;
    // libmdb keeps the addresses bound below and fills these buffers on each fetch, so neither
    // they nor lengths may be resized during the loop. Ten columns take 10 x 65537 = 655370 bytes.
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(bindSize + 1, '\0'));
    std::vector<int> lengths(columns, 0);
    std::vector<bool> logical(columns, false);
    out.tag(Protocol::Columns);
    out.number(std::int64_t(columns));
    for (size_t i = 0; i < columns; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        out.number(column->col_type);
        out.text(column->name, std::strlen(column->name));
        logical[i] = column->col_type == MDB_BOOL;
        // libmdb numbers bound columns from 1, so index 0 is bound as column 1.
        mdb_bind_column(table.get(), int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    out.tag(Protocol::Count);
    // This is the count the table records, sent before any row is fetched.
    out.number(std::int64_t(table->num_rows));

    std::uint64_t fetched = 0;
    while (mdb_fetch_row(table.get())) {
        ++fetched;
        out.tag(Protocol::Row);
        for (size_t i = 0; i < columns; ++i) {
            const char *text = buffers[i].data();
            // libmdb leaves the length of a logical unset; its text is "0" or "1"
            const size_t length = logical[i] ? std::strlen(text) : size_t(std::clamp(lengths[i], 0, int(bindSize)));
            // The length was held between 0 and 65536, so a negative one sends an empty value and
            // none reads past the buffer.
            out.text(text, length);
        }
    }
    // If the table records 100 rows and fetching stops after 97, the 97 have already been sent and
    // an Error takes the place of End.
    if (fetched < table->num_rows)
        throw Refused{"Table \"" + tableName + "\" is damaged: " + std::to_string(fetched) + " of its "
                      + std::to_string(table->num_rows) + " rows can be read"};
    out.tag(Protocol::End);
}

} // namespace

namespace MdbAnswers {

void sendFailure(std::FILE *answers, const char *reason)
{
    AnswerWriter out(answers);
    out.tag(Protocol::Error);
    out.text(reason, std::strlen(reason));
    // The out-of-memory and log handlers in main.cpp call _exit right after this, which does not
    // flush stdio, so the message would be lost without the flush.
    std::fflush(answers);
}

int answer(const std::vector<std::string> &arguments, std::FILE *answers)
{
    const std::string command = arguments.empty() ? std::string() : arguments.front();
    const bool tables = command == "tables" && arguments.size() == 2;
    const bool rows = command == "rows" && arguments.size() == 3;
    // Returns before anything is written; main prints the usage text for this result.
    if (!tables && !rows) return 1;
    AnswerWriter out(answers);
    try {
        // A Refused thrown from either call has already closed the database by the time it is
        // caught, as AccessFile is local to them.
        if (tables) writeTableNames(arguments[1].c_str(), out);
        else writeRows(arguments[1].c_str(), arguments[2], out);
    } catch (const Refused &refused) {
        sendFailure(answers, refused.reason.c_str());
        return 2;
    }
    std::fflush(answers);
    return 0;
}

} // namespace MdbAnswers
