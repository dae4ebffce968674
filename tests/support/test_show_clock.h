/*
 * A clock that stands still until advanceTo() moves it. after() files callbacks by due time, and
 * advanceTo() runs those that have come due, in order, on the caller's stack, so no real time
 * passes.
 */
#pragma once

#include "features/show/show_clock.h"

#include <QPointer>

#include <map>

// Waits end when the test says so, at their exact instant.
class TestShowClock final : public ShowClock
{
public:
    void after(int ms, QObject *context, std::function<void()> then) override
    {
        // The serial number keeps waits with the same due time apart and runs them in the order
        // they were added.
        m_pending.emplace(std::pair(m_now + ms, m_serial++), Wait{QPointer<QObject>(context), std::move(then)});
    }
    void advanceTo(qint64 until)
    {
        // Looks at the earliest wait afresh each round, because a callback may add more. From 0,
        // advanceTo(100) runs a wait due at 40, and if that asks for 50 more, it runs at 90 in the
        // same call.
        while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
            auto node = m_pending.extract(m_pending.begin());
            // Set before the callback, so that now() and any new wait count from the due time and
            // not from `until`.
            m_now = node.key().first;
            // A wait whose context was destroyed, or was null, is dropped without being run.
            if (node.mapped().context)
                node.mapped().then();
        }
        m_now = until;
    }
    qint64 now() const { return m_now; }

private:
    struct Wait {
        QPointer<QObject> context;
        std::function<void()> then;
    };
    qint64 m_now = 0;
    quint64 m_serial = 0;
    std::map<std::pair<qint64, quint64>, Wait> m_pending;
};
