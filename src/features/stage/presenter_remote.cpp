/*
 * Picks the forward key's action from the run's phase and withholds it while the stage settles or
 * the run cannot act. The caller carries the action out.
 */
#include "presenter_remote.h"

#include <QElapsedTimer>

PresenterRemote::PresenterRemote(QObject *parent)
    : QObject(parent)
    , m_now([started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }()] { return started.elapsed(); })
{
}

void PresenterRemote::setRun(RunController *run)
{
    if (run == m_run)
        return;
    if (m_run)
        m_run->disconnect(this);
    m_run = run;
    // A move of the former run must not hold back the first press for the new one.
    m_movedAt.reset();
    if (run) {
        connect(run, &RunController::phaseChanged, this, &PresenterRemote::noteMove);
        connect(run, &RunController::questionChanged, this, &PresenterRemote::noteMove);
    }
    Q_EMIT runChanged();
}

void PresenterRemote::setClock(Clock clock)
{
    m_now = std::move(clock);
}

void PresenterRemote::noteMove()
{
    m_movedAt = m_now();
}

RunScreenRules::MainAction PresenterRemote::forward(bool showDone) const
{
    if (!m_run)
        return RunScreenRules::NoAction;
    // After a move at 1000, presses up to 1599 do nothing; at 1600 the key works again.
    if (m_movedAt && m_now() - *m_movedAt < settleTime.count())
        return RunScreenRules::NoAction;
    const auto action = RunScreenRules::mainAction(m_run->phase(), m_run->lastQuestion());
    // The show plays on the panel alone; every other action needs the hub.
    if (action == RunScreenRules::SkipAction)
        return showDone ? RunScreenRules::NoAction : action;
    return m_run->canAct() ? action : RunScreenRules::NoAction;
}
