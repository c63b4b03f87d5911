/*
 * Runs file jobs one after another on threads of their own: put() leaves a job in m_waiting,
 * startWaiting() moves it into a Flight with its QThread, and land() waits for that thread,
 * reports the result and starts the next job.
 */
#include "recovery/running_copy_writer.h"
#include "recovery/recovery_folder.h"
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
QString runJob(const RunningCopyWriter::Job &job)
{
    if (job.remove) {
        QFile file(job.path);
        if (!file.exists() || file.remove())
            return QString();
        return file.errorString();
    }
    if (const Outcome made = RecoveryFolder::makePrivate(QFileInfo(job.path).absolutePath()); made.failed())
        return made.reason();
    return RecoveryCopyFile::write(job.path, job.header, job.utf8).reason();
}
} // namespace

struct RunningCopyWriter::Flight {
    Job job;
    QString failure;
    std::unique_ptr<QThread> thread;
    bool landed = false;
};

RunningCopyWriter::RunningCopyWriter(QObject *parent) : QObject(parent) {}

// Nothing is reported and no thread is started here: land() without report skips both, and the
// waiting job runs on the destroying thread.
RunningCopyWriter::~RunningCopyWriter()
{
    if (m_flight)
        land(m_flight, false);
    if (m_waiting)
        runJob(*m_waiting);
}

void RunningCopyWriter::put(Job job)
{
    m_waiting = std::move(job);
    if (!m_flight)
        startWaiting();
}

void RunningCopyWriter::startWaiting()
{
    auto flight = std::make_shared<Flight>();
    flight->job = std::move(*m_waiting);
    m_waiting.reset();
    // The raw pointer stays valid in the thread because the flight is held until land() has waited
    // for the thread.
    Flight *raw = flight.get();
    flight->thread.reset(QThread::create([raw] { raw->failure = runJob(raw->job); }));
    // The flight may have landed already (finish() waits for it) when the signal arrives.
    const std::weak_ptr<Flight> weak = flight;
    connect(flight->thread.get(), &QThread::finished, this, [this, weak] {
        if (const std::shared_ptr<Flight> landing = weak.lock())
            land(landing, true);
    });
    m_flight = flight;
    flight->thread->start(QThread::LowPriority);
}

void RunningCopyWriter::land(std::shared_ptr<Flight> flight, bool report)
{
    if (flight->landed)
        return;
    flight->landed = true;
    flight->thread->wait();
    if (m_flight == flight)
        m_flight.reset();
    if (report)
        emit jobDone(flight->job.remove, flight->failure);
    // A receiver of jobDone may have called put() and so started a new flight already.
    if (report && m_waiting && !m_flight)
        startWaiting();
}

void RunningCopyWriter::finish()
{
    while (m_flight || m_waiting) {
        if (m_flight) {
            land(m_flight, true); // starts the waiting job, if any
        } else {
            // Reached when a receiver of jobDone calls finish(): land() has cleared m_flight by
            // then but not yet started the waiting job.
            const Job job = std::move(*m_waiting);
            m_waiting.reset();
            emit jobDone(job.remove, runJob(job));
        }
    }
}
