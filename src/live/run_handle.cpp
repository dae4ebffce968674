/*
 * Pairs each acquire from the pool with one release: a change of pool or args goes through hold,
 * which lets go of the old run before taking the new.
 */
#include "run_handle.h"

#include "run_pool.h"

RunHandle::RunHandle(QObject *parent)
    : QObject(parent)
{
}

RunHandle::RunHandle(RunPool &runs, const RunArgs &args, QObject *parent)
    : QObject(parent)
{
    hold(&runs, args);
}

RunHandle::~RunHandle()
{
    letGo();
}

void RunHandle::letGo()
{
    if (m_controller && m_runs)
        m_runs->release(m_args.sessionId);
    m_controller = nullptr;
}

void RunHandle::hold(RunPool *runs, const RunArgs &args)
{
    // RunArgs compare by session id alone, so a new title by itself changes nothing while a
    // controller is held.
    if (runs == m_runs && args == m_args && (m_controller || !runs || args.sessionId.isEmpty()))
        return;
    letGo();
    m_runs = runs;
    m_args = args;
    if (m_runs && !m_args.sessionId.isEmpty())
        m_controller = m_runs->acquire(m_args);
    Q_EMIT controllerChanged();
}

void RunHandle::setRuns(RunPool *runs)
{
    hold(runs, m_args);
}

void RunHandle::setArgs(const RunArgs &args)
{
    hold(m_runs, args);
}
