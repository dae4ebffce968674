#include "back_guard.h"

BackGuard::BackGuard(QObject *parent)
    : QObject(parent)
{
}

BackGuard::~BackGuard()
{
    if (m_router)
        m_router->removeGuard(this);
}

void BackGuard::setRouter(Router *router)
{
    if (router == m_router)
        return;
    if (m_router)
        m_router->removeGuard(this);
    m_router = router;
    if (m_router)
        m_router->addGuard(this);
    Q_EMIT routerChanged();
}

void BackGuard::setHolding(bool holding)
{
    if (holding == m_holding)
        return;
    m_holding = holding;
    Q_EMIT holdingChanged();
}
