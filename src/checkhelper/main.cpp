// tagloom-html-check: checks the page on its standard input with libtidy and
// writes tidy's messages to standard output (see editor/html_check_protocol.h).
// It runs as a child of Tagloom with CPU and memory limits, so that a page
// that makes tidy run for minutes, or recurse past its stack, ends this
// process alone and never the editor holding the page.
#include "editor/html_check_protocol.h"
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <tidy/tidy.h>

namespace {

namespace Protocol = HtmlCheckProtocol;

struct Run {
    std::string page;
    std::int64_t found = 0;
};

void limitSelf()
{
    const rlimit cpu{Protocol::cpuSeconds, Protocol::cpuSeconds + 1}; // SIGXCPU, then SIGKILL
    const rlimit memory{Protocol::addressSpaceBytes, Protocol::addressSpaceBytes};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCore);
}

// Signal handlers may only write and leave.
void failFromSignal(const char *line, int code)
{
    ssize_t written = write(STDOUT_FILENO, line, std::strlen(line));
    (void)written;
    _exit(code);
}

void onCpuLimit(int) { failFromSignal("!\ttime\n", Protocol::TooLong); }
void onStackOverflow(int) { failFromSignal("!\tdepth\n", Protocol::TooDeep); }

void catchSignals()
{
    static char alternateStack[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_flags = SA_ONSTACK;
    action.sa_handler = onCpuLimit;
    sigaction(SIGXCPU, &action, nullptr);
    action.sa_handler = onStackOverflow;
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
}

void TIDY_CALL onTidyPanic(ctmbstr) { failFromSignal("!\tmemory\n", Protocol::NoMemory); }

[[noreturn]] void fail(const char *reason, int code)
{
    std::printf("!\t%s\n", reason);
    std::fflush(stdout);
    std::exit(code);
}

char levelLetter(TidyReportLevel level)
{
    switch (level) {
    case TidyInfo: return 'I';
    case TidyWarning: return 'W';
    case TidyAccess: return 'A';
    case TidyError: case TidyBadDocument: case TidyFatal: return 'E';
    default: return 0;
    }
}

// One message of tidy's, written as a line; its summary and its notes on the
// whole document are left out.
Bool TIDY_CALL takeMessage(TidyMessage message)
{
    auto *run = static_cast<Run *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const char level = levelLetter(tidyGetMessageLevel(message));
    const int line = tidyGetMessageLine(message);
    if (!level || line <= 0)
        return no;
    if (++run->found <= Protocol::mostMessages) {
        std::string text = tidyGetMessage(message);
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
        std::printf("%d\t%d\t%c\t%s\n", line, std::max(1, tidyGetMessageColumn(message)), level, text.c_str());
    }
    return no;
}

void *check(void *argument)
{
    auto *run = static_cast<Run *>(argument);
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, run);
    tidySetMessageCallback(doc, takeMessage);
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetInt(doc, TidyTabSize, 1); // a tab is one column, as in the editor
    tidySetInCharEncoding(doc, "utf8");
    if (tidyParseString(doc, run->page.c_str()) >= 0) {
        tidyCleanAndRepair(doc);
        tidyRunDiagnostics(doc);
    }
    tidyRelease(doc);
    return nullptr;
}
} // namespace

int main()
{
    limitSelf();
    catchSignals();
    tidySetPanicCall(onTidyPanic);
    Run run;
    char buffer[1 << 16];
    try {
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            run.page.append(buffer, got);
    } catch (const std::bad_alloc &) {
        fail("memory", Protocol::NoMemory);
    }
    if (std::ferror(stdin))
        fail("input", Protocol::Unreadable);
    // tidy stops at a NUL byte; the page goes to it whole.
    std::replace(run.page.begin(), run.page.end(), '\0', ' ');

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, Protocol::stackBytes);
    pthread_t checker;
    if (pthread_create(&checker, &attributes, check, &run) != 0)
        fail("memory", Protocol::NoMemory);
    pthread_join(checker, nullptr);
    std::printf("=\t%lld\n", static_cast<long long>(run.found));
    std::fflush(stdout);
    return Protocol::Checked;
}
