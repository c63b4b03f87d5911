#pragma once
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// One run of tagloom-mdb-reader, found beside the running executable (or at
// $TAGLOOM_MDB_READER), with an empty environment and its answers (its
// descriptor 3) read as they come. What it prints on standard output and
// standard error (libmdb's remarks) is read and dropped, never shown; too
// much of it, a death or a limit reached end the run with a Failure whose
// message is the reason alone. The child is killed when this object goes
// before the child has finished.
class AccessReaderProcess {
public:
    explicit AccessReaderProcess(const QStringList &arguments);
    // Asked every tenth of a second while the child is silent; true kills it
    // and throws TableReadCancelled.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }
    ~AccessReaderProcess();
    AccessReaderProcess(const AccessReaderProcess &) = delete;
    AccessReaderProcess &operator=(const AccessReaderProcess &) = delete;

    char readTag();
    qint64 readNumber();
    // A text of the output; a null array for a length of -1.
    QByteArray readText();
    // Reads a text into a buffer kept by the caller, to spare an allocation per value.
    void readText(QByteArray &into);

private:
    void readExactly(char *into, qint64 size);
    void fill();
    void drainWarnings();
    [[noreturn]] void failFromEnd();
    void stop();

    std::function<bool()> m_stopCheck;
    pid_t m_pid = -1;
    int m_output = -1;
    int m_warnings = -1;
    qint64 m_warningBytes = 0;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};
