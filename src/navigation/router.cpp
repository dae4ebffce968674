#include "router.h"

#include "routes.h"

Router::Router(RouteTable table, bool signedIn, QObject *parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_signedIn(signedIn)
{
    const RoutePage first = m_table.match(Routes::home());
    m_stack = {redirectOf(first).value_or(first)};
}

std::optional<RoutePage> Router::redirectOf(const RoutePage &page) const
{
    if (m_signedIn && page.isLogin())
        return m_table.match(Routes::home());
    if (!m_signedIn && !page.isLogin())
        return m_table.match(Routes::login());
    return std::nullopt;
}

void Router::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    Q_EMIT signedInChanged();
    if (const auto moved = redirectOf(current()))
        reset(*moved);
}

void Router::go(const QString &location)
{
    navigate(Change::Reset, location, {});
}

void Router::push(const QString &location, const QVariant &value)
{
    navigate(Change::Push, location, value);
}

void Router::replace(const QString &location, const QVariant &value)
{
    navigate(Change::Replace, location, value);
}

void Router::addGuard(BackHold *guard)
{
    m_guards.append(guard);
}

void Router::removeGuard(BackHold *guard)
{
    m_guards.removeAll(guard);
}

void Router::back()
{
    if (!canGoBack())
        return;
    // The newest guard belongs to the page on top: pages below are not left by going back.
    if (!m_guards.isEmpty() && m_guards.constLast()->holding()) {
        m_guards.constLast()->refuseBack();
        return;
    }
    m_stack.removeLast();
    Q_EMIT navigated(Change::Pop, current());
}

void Router::navigate(Change change, const QString &location, const QVariant &value)
{
    const RoutePage page = m_table.match(location, value);
    if (const auto moved = redirectOf(page)) {
        reset(*moved);
        return;
    }
    switch (change) {
    case Change::Reset:
        reset(page);
        return;
    case Change::Push:
        m_stack.append(page);
        break;
    case Change::Replace:
        m_stack.last() = page;
        break;
    case Change::Pop:
        Q_UNREACHABLE();
    }
    Q_EMIT navigated(change, page);
}

void Router::reset(const RoutePage &page)
{
    m_stack = {page};
    Q_EMIT navigated(Change::Reset, page);
}
