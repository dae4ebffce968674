#pragma once

#include "app_export.h"
#include "auth_session.h"
#include "store/write_behind.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AuthApi;
class GraphqlClient;
class KeyValueStore;
class RefreshFlight;

// The one holder of the current session: signs in and out, writes every change
// through to the secure store, refreshes the tokens (one refresh at a time) and switches
// the active company. A change is done once it is in memory and published; the store is
// written behind it, in order, so that no request waits on the credential store.
class QB_APP_EXPORT SessionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY valueChanged)
    Q_PROPERTY(AuthSession value READ valueOrEmpty NOTIFY valueChanged)
    Q_PROPERTY(QString email READ email NOTIFY valueChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY valueChanged)
    Q_PROPERTY(bool canRunLiveTests READ canRunLiveTests NOTIFY valueChanged)
    Q_PROPERTY(QString companyId READ companyIdText NOTIFY companyIdChanged)

public:
    // The margin within which a token counts as expiring.
    static constexpr std::chrono::seconds refreshMargin{60};
    // Within the refresh margin, a token is still handed out while the auth service cannot be
    // reached, until it is this close to expiring.
    static constexpr std::chrono::seconds lastUseMargin{5};

    // `graphql` yields the GraphQL client of the container (used by switchCompany).
    SessionController(std::optional<AuthSession> initial, AuthApi &api, KeyValueStore &store,
                      std::function<GraphqlClient &()> graphql, QObject *parent = nullptr);
    ~SessionController() override;

    const std::optional<AuthSession> &value() const { return m_value; }
    bool signedIn() const { return m_value.has_value(); }
    AuthSession valueOrEmpty() const { return m_value.value_or(AuthSession()); }
    QString email() const { return m_value ? m_value->email() : QString(); }
    QString displayName() const { return m_value ? m_value->displayName() : QString(); }
    bool canRunLiveTests() const { return m_value && m_value->canRunLiveTests(); }
    // The active company; none when signed out or the token carries none.
    std::optional<QString> companyId() const { return m_value ? m_value->companyId() : std::nullopt; }
    QString companyIdText() const { return companyId().value_or(QString()); }

    // Signs in and makes the session current; failures of the auth client reach the caller.
    QCoro::Task<> signIn(QString email, QString password);
    // Signs in, but makes the session current only when `admit` accepts it; a refused one
    // is signed out at the auth service and never published nor stored. True when admitted.
    QCoro::Task<bool> signInIf(QString email, QString password, std::function<bool(const AuthSession &)> admit);
    // Makes the value none (deleting the stored copy) and tells the auth service without
    // waiting, with a fresh token when the session's has run out. A refresh still in flight
    // is discarded when it completes.
    Q_INVOKABLE void signOut();
    // The new session, or none when signed out or the sign-in has expired. Concurrent calls
    // share one request. Network failures reach every caller and keep the session.
    QCoro::Task<std::optional<AuthSession>> refresh();
    // The access token, refreshed first when it expires within 60 s; none when signed out.
    // A refresh that cannot reach the auth service leaves the current token in use while it
    // lasts (see lastUseMargin); after that its NetworkException reaches the caller.
    QCoro::Task<std::optional<QString>> validToken();
    // Records the choice on the back end, then refreshes to take tokens that carry it.
    // Fails, with the session as the back end left it, when the fresh token does not carry
    // the chosen company.
    QCoro::Task<> switchCompany(QString companyId);
    static QString switchDidNotTakeText();

    // A write of the session to the store is on its way or due.
    bool storing() const { return m_stored.pending(); }
    // What writes the session to the store, for the program's end to wait on.
    WriteBehind &storeWriter() { return m_stored; }
    // A token that runs out within this margin is refreshed before the sign-out presents it.
    static constexpr std::chrono::seconds signOutMargin{10};

Q_SIGNALS:
    void valueChanged();
    // Only when the active company's id changes: sign-in, sign-out, a company switch.
    void companyIdChanged();
    // Whose data the program may show changed: another teacher or another company, or nobody
    // (sign-in, sign-out, a company switch); never on a refresh that keeps both. Heard before
    // valueChanged, so that what the previous account showed goes first.
    void accountChanged();

private:
    void makeCurrent(std::optional<AuthSession> value);
    QCoro::Task<> runRefresh(std::shared_ptr<RefreshFlight> flight, QString refreshToken, quint64 epoch);

    std::optional<AuthSession> m_value;
    AuthApi &m_api;
    WriteBehind m_stored;
    std::function<GraphqlClient &()> m_graphql;
    std::shared_ptr<RefreshFlight> m_flight; // the refresh in flight, if any
    // Counts sign-ins and sign-outs: a refresh started in another epoch is discarded.
    quint64 m_epoch = 0;
};
