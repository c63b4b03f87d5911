// Tells when the page in a view has stopped answering.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// At every tick the page is asked for a sign of life, unless a question is
// still open; a question left open for TicksToAnswer ticks means the page has
// hung (a script that never ends, say). While the page loads, its renderer may
// be busy for seconds on end with a large page, so it has longer. A renderer
// that ends by itself is told by the view, not here.
class AnswerWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMilliseconds = 1000;
    static constexpr int TicksToAnswer = 5;
    static constexpr int TicksToAnswerWhileLoading = 20;
    static constexpr int TicksToFallSilent = 2;

    using Question = std::function<void(std::function<void()> answered)>;

    explicit AnswerWatch(QObject *parent = nullptr);

    void setQuestion(Question ask) { m_ask = std::move(ask); }
    // Whether the page is still loading.
    void setLoading(std::function<bool()> loading) { m_loading = std::move(loading); }
    // A question has been open for TicksToFallSilent ticks or more: the page
    // is busy or hung, and loading another text into it would wait behind it.
    bool isSilent() const { return m_watching && m_asking && m_ticksWaited >= TicksToFallSilent; }
    // Watches afresh (a new page): an answer to an earlier question no longer counts.
    void start();
    void stop();
    bool isWatching() const { return m_watching; }
    // What each tick of the timer does.
    void tick();
    QTimer &timer() { return m_timer; }

signals:
    // The page has not answered; the watch has stopped.
    void hung();

private:
    Question m_ask;
    std::function<bool()> m_loading;
    QTimer m_timer;
    bool m_watching = false;
    bool m_asking = false;
    int m_ticksWaited = 0;
    quint64 m_round = 0; // which start a question belongs to
};
