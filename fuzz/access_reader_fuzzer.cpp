// libFuzzer harness for tagloom-mdb-reader's reading code, run in-process so
// that libFuzzer sees its coverage and the sanitizers watch libmdb's use of
// memory: the input is an Access database, whose table names and then every
// table's rows are read as the reader reads them. A crash or memory error
// anywhere, libmdb's included, is a finding. In the program libmdb runs only
// in the child, so an input that crashes libmdb itself is kept in
// tests/data/access/damaged, where the child-based test shows the program
// naming the fault; the regression corpus here holds inputs that read cleanly.
//
// libmdb refuses a file whose size is no multiple of its page size, so the
// input is padded with zeros to a multiple of 4096 (both page sizes divide it)
// to reach libmdb's reading at all.
#include "mdbhelper/mdb_answers.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
int input = -1;
std::string inputPath;
std::FILE *discarded = nullptr;

constexpr size_t pageMultiple = 4096;
constexpr size_t tablesRead = 4; // enough to reach every part of a small input

void writeInput(const uint8_t *data, size_t size)
{
    const size_t padded = (size + pageMultiple - 1) / pageMultiple * pageMultiple;
    if (ftruncate(input, 0) != 0 || ftruncate(input, off_t(padded)) != 0) abort();
    for (size_t done = 0; done < size;) {
        const ssize_t written = pwrite(input, data + done, size - done, off_t(done));
        if (written <= 0) abort();
        done += size_t(written);
    }
}

std::int64_t numberAt(const std::string &bytes, size_t at)
{
    std::uint64_t number = 0;
    for (int i = 7; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return std::int64_t(number);
}

// The table names of a tables answer, which must be whole: names, then End
// or an Error with its reason.
std::vector<std::string> tableNames(const std::string &answer)
{
    std::vector<std::string> names;
    size_t at = 0;
    for (;;) {
        if (at >= answer.size()) abort();
        const char tag = answer[at++];
        if (tag == 'e' && at == answer.size()) return names;
        if (tag != 't' && tag != 'x') abort();
        if (at + 8 > answer.size()) abort();
        const std::int64_t length = numberAt(answer, at);
        at += 8;
        if (length < 0 || std::uint64_t(length) > answer.size() - at) abort();
        if (tag == 'x') {
            if (at + size_t(length) != answer.size()) abort();
            return {};
        }
        names.push_back(answer.substr(at, size_t(length)));
        at += size_t(length);
    }
}
} // namespace

// libmdb loses memory on some damaged files; only its own losses are let pass.
extern "C" const char *__lsan_default_suppressions() { return "leak:libmdb.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    input = memfd_create("fuzz.mdb", 0);
    discarded = std::fopen("/dev/null", "wb");
    if (input < 0 || !discarded) abort();
    inputPath = "/proc/self/fd/" + std::to_string(input);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeInput(data, size);
    char *buffer = nullptr;
    size_t length = 0;
    std::FILE *answer = open_memstream(&buffer, &length);
    if (!answer) abort();
    const int ended = MdbAnswers::answer({"tables", inputPath}, answer);
    std::fclose(answer);
    const std::string tablesAnswer(buffer, length);
    std::free(buffer);
    if (ended != 0 && ended != 2) abort();
    const std::vector<std::string> names = tableNames(tablesAnswer);
    if ((ended == 0) != !names.empty()) abort();
    for (size_t i = 0; i < names.size() && i < tablesRead; ++i) {
        const int rowsEnded = MdbAnswers::answer({"rows", inputPath, names[i]}, discarded);
        if (rowsEnded != 0 && rowsEnded != 2) abort();
    }
    return 0;
}
