#pragma once
#include <QString>
#include <chrono>

// Why tagloom-mdb-reader ended before its answer did, told from its wait
// status and the processor time it used: its own processor-time limit
// (SIGXCPU, or the SIGKILL that follows it), a kill from outside (the
// kernel's out-of-memory killer sends SIGKILL too, but before the limit's
// processor time is used), a crash, or an exit.
QString accessReaderEndReason(int waitStatus, std::chrono::microseconds processorTime);
