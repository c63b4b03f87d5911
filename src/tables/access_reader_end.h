#pragma once
#include <QString>
#include <chrono>

// How tagloom-mdb-reader ended, as wait4 tells it.
struct AccessReaderEnd {
    int waitStatus = 0;
    std::chrono::microseconds processorTime{0};
    long long peakResidentBytes = 0;
};

// Why tagloom-mdb-reader ended before its answer did: its own processor-time
// limit (SIGXCPU, or the SIGKILL that follows it), a kill from outside (the
// kernel's out-of-memory killer sends SIGKILL too, but before the limit's
// processor time is used), its memory limit (an abort or crash once it held
// nearly all of it: libmdb and GLib give up when an allocation fails), any
// other crash, a stop from outside, or an exit.
QString accessReaderEndReason(const AccessReaderEnd &end);
