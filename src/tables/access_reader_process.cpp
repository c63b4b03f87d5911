/*
 * Starts the reader program as a child and turns its pipe output into tags, numbers and texts. The
 * constructor spawns it with one pipe for answers and one for warnings; the read methods all go
 * through readExactly, which empties a buffer that fill refills from the answer pipe while it also
 * drains the warnings. Output that ends too soon leads to failFromEnd, which collects the child's
 * status and throws. Whichever way a run ends, the descriptors and the process id are set to -1,
 * so a later stop does nothing.
 */
#include "tables/access_reader_process.h"
#include "tables/access_reader_end.h"
#include "tables/access_reader_protocol.h"
#include "platform/failure.h"
#include "tables/table_source.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace Protocol = AccessReaderProtocol;

constexpr qint64 readChunk = 1 << 16;
constexpr int millisecondsBetweenStopChecks = 100;
constexpr qint64 longestText = qint64(1) << 20; // far above the reader's own 64 KiB values
constexpr int answerDescriptor = 3;               // where the reader writes its answers

// The reader gets no environment: libmdb takes the answers' encoding
// (MDBICONV), debug printing (MDBOPTS), folders to look a name up in
// (MDBPATH) and a code page (MDB_JET3_CHARSET) from it, and the reader sets
// no locale, so nothing in it is needed.
char *noEnvironment[] = {nullptr};

// $TAGLOOM_MDB_READER when set; otherwise beside the running executable (the
// build tree), else in the libexec folder of its installation.
QString readerProgram()
{
    const QByteArray chosen = qgetenv("TAGLOOM_MDB_READER");
    if (!chosen.isEmpty()) return QFile::decodeName(chosen);
    // Without an application object Qt cannot tell the program's folder, so the link in /proc is
    // followed instead.
    const QDir ownDir(QCoreApplication::instance()
                          ? QCoreApplication::applicationDirPath()
                          : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    const QString beside = ownDir.filePath(QLatin1String(Protocol::programName));
    if (QFileInfo(beside).isExecutable()) return beside;
    // Returned without a check; the constructor tests it and names this path if it is missing.
    return QDir::cleanPath(ownDir.filePath(QStringLiteral(TAGLOOM_LIBEXEC_FOLDER "/") + QLatin1String(Protocol::programName)));
}

QString megabytes(std::uint64_t bytes) { return QString::number(bytes >> 20); }

void closeIfOpen(int &fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A pipe whose ends lie above the standard descriptors, so that placing them
// as the child's 1, 2 and 3 never overwrites one before it is placed.
bool openPipe(int (&ends)[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    for (int &end : ends) {
        // Only descriptors up to 3 are moved, to the lowest free number from 4 on. If that fails
        // the end becomes -1, the result is false, and the caller closes what is still open.
        if (end > answerDescriptor) continue;
        const int moved = fcntl(end, F_DUPFD_CLOEXEC, answerDescriptor + 1);
        ::close(end);
        end = moved;
    }
    return ends[0] >= 0 && ends[1] >= 0;
}
} // namespace

AccessReaderProcess::AccessReaderProcess(const QStringList &arguments)
{
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable())
        throw Failure(QStringLiteral("Its reader %1 is missing").arg(QDir::toNativeSeparators(program)));

    int output[2] = {-1, -1};
    int warnings[2] = {-1, -1};
    if (!openPipe(output) || !openPipe(warnings)) {
        for (int fd : {output[0], output[1], warnings[0], warnings[1]}) if (fd >= 0) ::close(fd);
        throw Failure(QStringLiteral("Its reader cannot be started: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }

    // argv holds bare pointers into these arrays, so texts must be complete before the pointers
    // are taken and must outlive posix_spawn.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments) texts.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // libmdb prints on standard output too: only descriptor 3 carries answers.
    posix_spawn_file_actions_adddup2(&actions, warnings[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, warnings[1], STDERR_FILENO);
    // The pipe end is above 3, so this is a real copy and loses the close-on-exec flag. The
    // original ends keep theirs and vanish in the child when the program starts.
    posix_spawn_file_actions_adddup2(&actions, output[1], answerDescriptor);
    const int spawned = posix_spawn(&m_pid, argv.front(), &actions, nullptr, argv.data(), noEnvironment);
    // The parent then drops its own copies of the write ends: while it held one, reading would
    // never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(warnings[1]);
    m_output = output[0];
    m_warnings = warnings[0];
    // posix_spawn returns the error number itself. The destructor does not run when a constructor
    // throws, so stop is called here to close the pipes; with m_pid at -1 it kills nothing.
    if (spawned != 0) {
        m_pid = -1;
        stop();
        throw Failure(QStringLiteral("Its reader cannot be started: %1").arg(QString::fromLocal8Bit(std::strerror(spawned))));
    }
    // drainWarnings reads until nothing is left, which would block on an ordinary pipe. The answer
    // pipe stays blocking, as it is read once after each poll that reports it.
    fcntl(m_warnings, F_SETFL, fcntl(m_warnings, F_GETFL) | O_NONBLOCK);
}

AccessReaderProcess::~AccessReaderProcess() { stop(); }

// Can be called repeatedly. The wait after the kill removes the ended child from the process
// table, and clearing m_pid keeps a later call from signalling a process that was given the same
// number.
void AccessReaderProcess::stop()
{
    closeIfOpen(m_output);
    closeIfOpen(m_warnings);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
        m_pid = -1;
    }
}

char AccessReaderProcess::readTag()
{
    char tag = 0;
    readExactly(&tag, 1);
    return tag;
}

qint64 AccessReaderProcess::readNumber()
{
    unsigned char bytes[8];
    readExactly(reinterpret_cast<char *>(bytes), sizeof bytes);
    quint64 number = 0;
    // The last byte is the highest, so the loop runs backwards: bytes 2C 01 followed by six zeros
    // give 1 * 256 + 44 = 300.
    for (int i = 7; i >= 0; --i) number = (number << 8) | bytes[i];
    return qint64(number);
}

QByteArray AccessReaderProcess::readText()
{
    QByteArray text;
    readText(text);
    return text;
}

void AccessReaderProcess::readText(QByteArray &into)
{
    const qint64 length = readNumber();
    if (length < 0 || length > longestText) {
        stop();
        throw Failure(QStringLiteral("Its reader sent a damaged answer"));
    }
    into.resize(length);
    if (length > 0) readExactly(into.data(), length);
}

void AccessReaderProcess::readExactly(char *into, qint64 size)
{
    // A value may straddle two chunks: with 3 bytes left in the buffer, an 8-byte number takes
    // those 3, refills, and takes the other 5.
    while (size > 0) {
        if (m_at >= m_buffer.size()) fill();
        const qint64 taken = qMin(size, qint64(m_buffer.size() - m_at));
        std::memcpy(into, m_buffer.constData() + m_at, size_t(taken));
        m_at += taken;
        into += taken;
        size -= taken;
    }
}

// Waits for more output, reading and dropping warnings meanwhile.
void AccessReaderProcess::fill()
{
    // poll ignores negative descriptors, so without this test a read after the end of the run
    // would wait forever.
    if (m_output < 0) throw Failure(QStringLiteral("Its reader has stopped"));
    m_buffer.resize(readChunk);
    m_at = 0;
    for (;;) {
        pollfd watched[2] = {{m_output, POLLIN, 0}, {m_warnings, POLLIN, 0}};
        // With no stop check there is nothing to wake up for, so the wait has no time limit. Once
        // the warnings pipe is closed only the first entry is watched.
        const int ready = poll(watched, m_warnings >= 0 ? 2 : 1, m_stopCheck ? millisecondsBetweenStopChecks : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            m_buffer.clear();
            failFromEnd();
        }
        if (ready == 0) {
            if (m_stopCheck && m_stopCheck()) {
                m_buffer.clear();
                stop();
                throw TableReadCancelled{};
            }
            continue;
        }
        // Warnings are emptied first, since a child blocked on a full warnings pipe would send no
        // more answers. Any event counts, because a closed pipe may report a hang-up without
        // POLLIN.
        if (m_warnings >= 0 && watched[1].revents) drainWarnings();
        if (watched[0].revents) {
            const ssize_t got = ::read(m_output, m_buffer.data(), size_t(readChunk));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                // The buffer was enlarged for a chunk that never came; emptying it keeps a later
                // read from taking those bytes as answers.
                m_buffer.clear();
                failFromEnd();
            }
            m_buffer.resize(got);
            return;
        }
    }
}

void AccessReaderProcess::drainWarnings()
{
    char dropped[readChunk];
    for (;;) {
        const ssize_t got = ::read(m_warnings, dropped, sizeof dropped);
        if (got > 0) {
            m_warningBytes += got;
            // The total counts over the whole run, not per call; exactly 1 MiB still passes.
            if (m_warningBytes > Protocol::warningBytes) {
                stop();
                throw Failure(QStringLiteral("Its reader kept reporting faults without end, so the file is damaged"));
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) closeIfOpen(m_warnings); // the child has closed its side
        return;
    }
}

// The output ended before the answer did: tells why from how the child ended.
void AccessReaderProcess::failFromEnd()
{
    // Closed before the wait: a child still writing to a full pipe would otherwise block, and the
    // wait with it.
    closeIfOpen(m_output);
    closeIfOpen(m_warnings);
    int status = 0;
    rusage usage{};
    pid_t ended = -1;
    while ((ended = wait4(m_pid, &status, 0, &usage)) < 0 && errno == EINTR) {}
    // The child has been collected, so the destructor must not signal this number any more.
    m_pid = -1;
    if (ended <= 0)
        throw Failure(QStringLiteral("Its reader stopped on it before the end: the file is damaged or needs more than %1 MB of memory")
                          .arg(megabytes(Protocol::addressSpaceBytes)));
    const auto time = [](const timeval &spent) {
        return std::chrono::seconds(spent.tv_sec) + std::chrono::microseconds(spent.tv_usec);
    };
    // Processor time is user plus system time. Linux gives ru_maxrss in KiB, so 917504 becomes
    // 939524096 bytes, or 896 MB.
    throw Failure(accessReaderEndReason({status, time(usage.ru_utime) + time(usage.ru_stime), usage.ru_maxrss * 1024LL}));
}
