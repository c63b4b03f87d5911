#pragma once
#include "recovery/recovery_copy_file.h"
#include <QObject>
#include <memory>
#include <optional>

// Writes (or removes) a running copy on a thread of its own, one job at a time.
// A job given while another runs waits; a newer one replaces it.
class RunningCopyWriter : public QObject {
    Q_OBJECT
public:
    struct Job {
        QString path;
        bool remove = false; // otherwise write header and text
        RecoveryCopyHeader header;
        QByteArray utf8;
    };

    explicit RunningCopyWriter(QObject *parent = nullptr);
    ~RunningCopyWriter() override; // finishes the job running and the one waiting

    void put(Job job);
    // Waits until every job given is done; reports each.
    void finish();

signals:
    // failure is empty when the job succeeded.
    void jobDone(bool removed, const QString &failure);

private:
    struct Flight;
    void startWaiting();
    void land(std::shared_ptr<Flight> flight, bool report);

    std::shared_ptr<Flight> m_flight;
    std::optional<Job> m_waiting;
};
