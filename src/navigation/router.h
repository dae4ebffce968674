#pragma once

#include "app_export.h"
#include "route_table.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a page puts in the way of going back. The router knows guards only by this, so that
// the guard's QML face can name the router without the two including each other.
class QB_APP_EXPORT BackHold
{
public:
    virtual bool holding() const = 0;
    // Told instead of leaving the page.
    virtual void refuseBack() = 0;

protected:
    ~BackHold() = default;
};

// The page stack and the one redirect rule: signed out, only the login page is reachable;
// signed in, the login page leads home. The shell mirrors the stack in a StackView.
class QB_APP_EXPORT Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Services.router")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(RoutePage current READ current NOTIFY navigated)
    Q_PROPERTY(int depth READ depth NOTIFY navigated)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigated)

public:
    enum class Change { Reset, Push, Replace, Pop };
    Q_ENUM(Change)

    // Starts at "/", redirected by `signedIn`.
    Router(RouteTable table, bool signedIn, QObject *parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    // Follows the session holder; only a real change of the flag re-evaluates the redirect.
    void setSignedIn(bool signedIn);

    const QList<RoutePage> &stack() const { return m_stack; }
    RoutePage current() const { return m_stack.constLast(); }
    int depth() const { return int(m_stack.size()); }
    bool canGoBack() const { return m_stack.size() > 1; }

    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void push(const QString &location, const QVariant &value = {});
    Q_INVOKABLE void replace(const QString &location, const QVariant &value = {});
    // Leaves the top page, unless a guard of it holds: then the guard hears of it instead.
    Q_INVOKABLE void back();

    // A guard removes itself before it goes.
    void addGuard(BackHold *guard);
    void removeGuard(BackHold *guard);

Q_SIGNALS:
    void signedInChanged();
    // After the stack changed; `page` is the new top page.
    void navigated(Router::Change change, const RoutePage &page);

private:
    // The page to show instead of `page`, when the redirect rule moves it.
    std::optional<RoutePage> redirectOf(const RoutePage &page) const;
    void navigate(Change change, const QString &location, const QVariant &value);
    void reset(const RoutePage &page);

    const RouteTable m_table;
    bool m_signedIn;
    QList<RoutePage> m_stack;
    QList<BackHold *> m_guards; // newest last
};
