#include "run_pool.h"

RunPool::RunPool(HostHubFactory hubFactory, RunController::InviteAgain inviteAgain, QObject *parent)
    : QObject(parent)
    , m_hubFactory(std::move(hubFactory))
    , m_inviteAgain(std::move(inviteAgain))
{
}

RunController *RunPool::acquire(const RunArgs &args)
{
    Held &held = m_held[args.sessionId];
    if (!held.controller)
        held.controller = new RunController(args, m_hubFactory, m_inviteAgain, this);
    ++held.users;
    return held.controller;
}

void RunPool::release(const QString &sessionId)
{
    const auto found = m_held.find(sessionId);
    if (found == m_held.end())
        return;
    if (--found->users > 0)
        return;
    // Going disconnects its hub; work still in flight publishes nothing. Later, because the
    // last holder may let go from inside one of the controller's own signals.
    found->controller->deleteLater();
    m_held.erase(found);
}

RunController *RunPool::find(const QString &sessionId) const
{
    return m_held.value(sessionId).controller;
}
