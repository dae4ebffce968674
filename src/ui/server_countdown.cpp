#include "server_countdown.h"

#include "core/server_clock.h"

#include <algorithm>

ServerCountdown::ServerCountdown(QObject *parent)
    : QObject(parent)
    , m_now(&ServerClock::nowMs)
{
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &ServerCountdown::fire);
    restart(true);
}

void ServerCountdown::setDeadline(qint64 deadline)
{
    if (deadline == m_deadline)
        return;
    m_deadline = deadline;
    Q_EMIT deadlineChanged();
    // A new deadline may give time back; the final seconds already ticked stay ticked.
    m_floorMs.reset();
    restart(false);
}

void ServerCountdown::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    restart(true);
}

void ServerCountdown::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
    restart(true);
}

void ServerCountdown::setInterval(int interval)
{
    if (interval == m_timer.interval())
        return;
    m_timer.setInterval(interval);
    Q_EMIT intervalChanged();
}

void ServerCountdown::setFinalSeconds(int seconds)
{
    if (seconds == m_finalSeconds)
        return;
    m_finalSeconds = seconds;
    Q_EMIT finalSecondsChanged();
}

void ServerCountdown::setClock(Clock clock)
{
    m_now = std::move(clock);
    restart(true);
}

int ServerCountdown::seconds() const
{
    // Rounded up: 4 001 ms still shows 5.
    return int((m_remainingMs + 999) / 1000);
}

void ServerCountdown::restart(bool fresh)
{
    if (fresh) {
        m_lastFinalSecond = -1;
        m_floorMs.reset();
    }
    m_timer.stop();
    measure();
    if (!done())
        m_timer.start();
}

void ServerCountdown::measure()
{
    const qint64 before = m_remainingMs;
    // A deadline beyond any real time limit is held there, so that no sum overflows.
    constexpr qint64 longest = qint64(1) << 31;
    m_remainingMs = m_running && m_deadline > 0 ? std::clamp<qint64>(m_deadline - std::min(m_now(), m_deadline), 0, longest) : 0;
    // The server clock follows each push, and a push read late sets it back a little: the
    // ring never fills up again for that.
    if (m_floorMs)
        m_remainingMs = std::min(m_remainingMs, *m_floorMs);
    if (m_running && m_deadline > 0)
        m_floorMs = m_remainingMs;
    if (m_remainingMs != before)
        Q_EMIT remainingChanged();
}

void ServerCountdown::fire()
{
    measure();
    const int second = seconds();
    // Counting down only: a second ticks once, even when the clock steps back across it.
    if (second >= 1 && second <= m_finalSeconds && (m_lastFinalSecond < 0 || second < m_lastFinalSecond)) {
        m_lastFinalSecond = second;
        Q_EMIT finalSecond(second);
    }
    if (done())
        m_timer.stop();
}
