#pragma once

#include "app_export.h"
#include "router.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Lets a page refuse to be left by going back: while it holds, the router's back() asks
// the page instead of leaving it, and the page decides (a run asks to cancel first).
//
//   BackGuard { router: page.router; holding: run.live; onBackRefused: page.cancelFlow() }
class QB_APP_EXPORT BackGuard : public QObject, public BackHold
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY holdingChanged)

public:
    explicit BackGuard(QObject *parent = nullptr);
    ~BackGuard() override;

    Router *router() const { return m_router; }
    void setRouter(Router *router);
    bool holding() const override { return m_holding; }
    void setHolding(bool holding);

    void refuseBack() override { Q_EMIT backRefused(); }

Q_SIGNALS:
    void routerChanged();
    void holdingChanged();
    void backRefused();

private:
    QPointer<Router> m_router;
    bool m_holding = false;
};
