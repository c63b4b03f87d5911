// tagloom-mdb-reader: reads one Access database through libmdb and writes its
// table names or one table's rows to descriptor 3 (see
// tables/access_reader_protocol.h). libmdb prints its own remarks on standard
// output and standard error, which the parent reads apart from the answers. It
// runs as a child of Tagloom with CPU and memory limits, so that a damaged
// file that sends libmdb into an endless loop or an endless allocation ends
// this process alone.
#include "mdbhelper/mdb_answers.h"
#include "tables/access_reader_protocol.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <glib.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGLOOM_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TAGLOOM_ADDRESS_SANITIZER 1
#endif

#ifdef TAGLOOM_ADDRESS_SANITIZER
// ASan's shadow memory alone takes terabytes of address space, so an address
// space limit would refuse every allocation: ASan bounds the resident memory instead.
extern "C" const char *__asan_default_options() { return "hard_rss_limit_mb=2048"; }
#endif

namespace {

namespace Protocol = AccessReaderProtocol;

constexpr int answerDescriptor = 3;
std::FILE *answers = nullptr;
char memoryFailure[80]; // written before reading starts: reporting a failed allocation allocates nothing

void limitSelf()
{
    const rlimit cpu{Protocol::cpuSeconds, Protocol::cpuSeconds + 1}; // SIGXCPU, then SIGKILL
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_CORE, &noCore);
#ifndef TAGLOOM_ADDRESS_SANITIZER
    const rlimit memory{Protocol::addressSpaceBytes, Protocol::addressSpaceBytes};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

[[noreturn]] void failForMemory()
{
    MdbAnswers::sendFailure(answers, memoryFailure);
    _exit(2);
}

// GLib ends the process on a failed allocation (libmdb allocates through it)
// after logging it as an error: the parent is told the cause first. Other
// remarks go to standard error as GLib would write them.
GLogWriterOutput logWriter(GLogLevelFlags level, const GLogField *fields, gsize count, gpointer data)
{
    if (level & G_LOG_LEVEL_ERROR) {
        for (gsize i = 0; i < count; ++i) {
            if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0
                && std::strstr(static_cast<const char *>(fields[i].value), "failed to allocate"))
                failForMemory();
        }
        MdbAnswers::sendFailure(answers, "libmdb stopped on a fault in it, so the file is damaged");
        _exit(2);
    }
    return g_log_writer_standard_streams(level, fields, count, data);
}

} // namespace

int main(int argc, char **argv)
{
    limitSelf();
    if (fcntl(answerDescriptor, F_GETFD) < 0 || !(answers = fdopen(answerDescriptor, "wb"))) {
        std::fprintf(stderr, "%s answers on descriptor 3, which is not open\n", Protocol::programName);
        return 1;
    }
    static char buffer[1 << 16];
    std::setvbuf(answers, buffer, _IOFBF, sizeof buffer);
    std::snprintf(memoryFailure, sizeof memoryFailure, "It needs more than %llu MB of memory to be read",
                  static_cast<unsigned long long>(Protocol::addressSpaceBytes >> 20));
    std::set_new_handler(failForMemory);
    g_log_set_writer_func(logWriter, nullptr, nullptr);

    const int result = MdbAnswers::answer(std::vector<std::string>(argv + 1, argv + argc), answers);
    if (result == 1) std::fprintf(stderr, "usage: %s %s\n", Protocol::programName, MdbAnswers::usage);
    return result;
}
