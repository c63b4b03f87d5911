/*
 * Turns the wait status, processor time and peak memory of an ended child into one sentence for
 * the user. Deaths by signal are sorted first, using the two measurements to tell a reached limit
 * from other causes; what remains is treated as an early exit.
 */
#include "tables/access_reader_end.h"
#include "tables/access_reader_protocol.h"
#include <csignal>
#include <cstring>
#include <sys/wait.h>

namespace {

namespace Protocol = AccessReaderProtocol;

QString signalName(int signal)
{
    // Null for a number without a known abbreviation; the text then shows the number alone. Signal
    // 9 reads "signal 9, SIGKILL".
    const char *abbreviation = sigabbrev_np(signal);
    return abbreviation ? QStringLiteral("signal %1, SIG%2").arg(signal).arg(QLatin1String(abbreviation))
                        : QStringLiteral("signal %1").arg(signal);
}

// Shifting by 20 bits turns bytes into MB: 2^30 gives 1024.
QString memoryLimit() { return QString::number(Protocol::addressSpaceBytes >> 20); }

} // namespace

QString accessReaderEndReason(const AccessReaderEnd &end)
{
    const int waitStatus = end.waitStatus;
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        // SIGKILL does not tell who sent it, so the processor time used has to decide.
        const bool limitReached = end.processorTime >= std::chrono::seconds(Protocol::cpuSeconds);
        // Resident memory is part of the address space, so this much of it
        // leaves the next allocation little room below the limit.
        const bool memoryFull = end.peakResidentBytes >= (long long)(Protocol::addressSpaceBytes / 8 * 7);
        // This test must stay ahead of the plain SIGKILL one, which would otherwise blame the
        // system for a child that had used up its 30 seconds.
        if (signal == SIGXCPU || (signal == SIGKILL && limitReached))
            return QStringLiteral("Reading it took more than %1 seconds of processor time, so the file is damaged")
                .arg(Protocol::cpuSeconds);
        if (signal == SIGKILL)
            return QStringLiteral("Its reader was killed from outside (%1), most likely because the system ran out of memory")
                .arg(signalName(signal));
        switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
        case SIGABRT:
        case SIGTRAP:
        case SIGSYS:
            // The threshold is 7/8 of 1024 MB, that is 896 MB resident.
            if (memoryFull)
                return QStringLiteral("Its reader used up its %1 MB of memory on it (%2): the file is damaged or too large")
                    .arg(memoryLimit(), signalName(signal));
            return QStringLiteral("Its reader crashed on it (%1): the file is damaged or needs more than %2 MB of memory")
                .arg(signalName(signal), memoryLimit());
        default:
            return QStringLiteral("Its reader was stopped from outside (%1)").arg(signalName(signal));
        }
    }
    return QStringLiteral("Its reader stopped on it before the end (exit code %1): the file is damaged or needs more than %2 MB of memory")
        .arg(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1)
        .arg(memoryLimit());
}
