/*
 * Keeps at most one question of the current round open and counts the ticks it waits. start and
 * stop both raise m_round, so a late answer from an earlier round changes nothing.
 */
#include "web/answer_watch.h"
#include <QPointer>

AnswerWatch::AnswerWatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &AnswerWatch::tick);
}

void AnswerWatch::start()
{
    ++m_round;
    m_watching = true;
    m_asking = false;
    m_ticksWaited = 0;
    m_timer.start();
}

void AnswerWatch::stop()
{
    ++m_round;
    m_watching = false;
    m_asking = false;
    m_timer.stop();
}

void AnswerWatch::tick()
{
    if (!m_watching || !m_ask)
        return;
    if (m_asking) {
        // The limit is read anew at each tick: if loading ends after 8 waited ticks, the next tick
        // reports a hang.
        const int limit = m_loading && m_loading() ? TicksToAnswerWhileLoading : TicksToAnswer;
        if (++m_ticksWaited >= limit) {
            // Stopping comes first, so a slot that calls start again is not undone.
            stop();
            emit hung();
        }
        return;
    }
    // Set before asking, because an answer may arrive inside the call itself.
    m_asking = true;
    m_ticksWaited = 0;
    m_ask([watch = QPointer<AnswerWatch>(this), round = m_round] {
        if (watch && watch->m_round == round)
            watch->m_asking = false;
    });
}
