#include "session_controller.h"

#include "auth_api.h"
#include "core/failures.h"
#include "store/key_value_store.h"
#include "store/store_keys.h"

#include <QCoroSignal>
#include <QPointer>

// One refresh in flight, shared by all who wait for it.
class RefreshFlight : public QObject
{
    Q_OBJECT
public:
    bool finished = false;
    std::optional<AuthSession> result;
    std::exception_ptr error;

    void finish()
    {
        finished = true;
        Q_EMIT done();
    }

Q_SIGNALS:
    void done();
};

namespace {

// The server's session ends too; a token that ran out (an hour-long run on one token) is
// refused, so a fresh one is taken first. The tokens it brings are used for this alone.
// A free function: the holder may be gone by the time the answers come.
QCoro::Task<> endServerSession(AuthApi *api, AuthSession session)
{
    QString accessToken = session.accessToken();
    if (session.expiresWithin(SessionController::signOutMargin)) {
        try {
            const AuthSession fresh = co_await api->refresh(session.refreshToken());
            accessToken = fresh.accessToken();
        } catch (const std::exception &) {
            // The sign-in has expired or the service is out of reach: the local sign-out stands.
            co_return;
        }
    }
    co_await api->signOut(accessToken);
}

} // namespace

SessionController::SessionController(std::optional<AuthSession> initial, AuthApi &api, KeyValueStore &store,
                                     std::function<GraphqlClient &()> graphql, QObject *parent)
    : QObject(parent)
    , m_value(std::move(initial))
    , m_api(api)
    , m_stored(store, StoreKeys::session())
    , m_graphql(std::move(graphql))
{
}

SessionController::~SessionController() = default;

void SessionController::makeCurrent(std::optional<AuthSession> value)
{
    const std::optional<QString> companyBefore = companyId();
    const std::optional<QString> emailBefore = m_value ? std::optional(m_value->email()) : std::nullopt;
    m_value = std::move(value);
    // Queued before anyone hears of the change, so that a change made by a listener is
    // written after this one.
    std::optional<QString> stored;
    if (m_value)
        stored = QString::fromStdString(m_value->toJson().dump());
    m_stored.write(std::move(stored));

    // What belonged to the previous account goes before anything is shown for the new one.
    const QPointer<SessionController> self(this);
    const std::optional<QString> email = m_value ? std::optional(m_value->email()) : std::nullopt;
    if (companyId() != companyBefore || email != emailBefore)
        Q_EMIT accountChanged();
    if (self)
        Q_EMIT valueChanged();
    if (self && companyId() != companyBefore)
        Q_EMIT companyIdChanged();
}

QCoro::Task<> SessionController::signIn(QString email, QString password)
{
    co_await signInIf(std::move(email), std::move(password), [](const AuthSession &) { return true; });
}

QCoro::Task<bool> SessionController::signInIf(QString email, QString password, std::function<bool(const AuthSession &)> admit)
{
    QPointer<SessionController> self(this);
    AuthSession session = co_await m_api.signIn(std::move(email), std::move(password));
    if (!self)
        co_return false;
    if (!admit(session)) {
        m_api.signOut(session.accessToken());
        co_return false;
    }
    ++m_epoch;
    m_flight.reset();
    makeCurrent(std::move(session));
    co_return true;
}

void SessionController::signOut()
{
    const std::optional<AuthSession> previous = m_value;
    ++m_epoch;
    m_flight.reset();
    makeCurrent(std::nullopt);
    if (previous)
        endServerSession(&m_api, *previous);
}

QCoro::Task<std::optional<AuthSession>> SessionController::refresh()
{
    if (!m_value)
        co_return std::nullopt;
    std::shared_ptr<RefreshFlight> flight = m_flight;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        m_flight = flight;
        runRefresh(flight, m_value->refreshToken(), m_epoch);
    }
    if (!flight->finished)
        co_await qCoro(flight.get(), &RefreshFlight::done);
    if (flight->error)
        std::rethrow_exception(flight->error);
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return, and every waiter
    // reads the same result.
    const std::optional<AuthSession> result = flight->result;
    co_return result;
}

QCoro::Task<> SessionController::runRefresh(std::shared_ptr<RefreshFlight> flight, QString refreshToken, quint64 epoch)
{
    QPointer<SessionController> self(this);
    const auto current = [&] { return self && self->m_epoch == epoch && self->m_flight == flight; };
    std::optional<AuthSession> session;
    bool expired = false;
    try {
        session = co_await m_api.refresh(std::move(refreshToken));
    } catch (const SessionExpiredException &) {
        expired = true;
    } catch (...) {
        flight->error = std::current_exception();
    }
    // A result that no longer speaks for the current sign-in (the user signed out, or in
    // again, meanwhile) is discarded, so that it never signs the previous teacher back in.
    if (session && current()) {
        makeCurrent(session);
        flight->result = session;
    } else if (expired && current()) {
        // A local sign-out; the auth service's sign-out is not called.
        makeCurrent(std::nullopt);
    }
    if (self && self->m_flight == flight)
        self->m_flight.reset();
    flight->finish();
}

QCoro::Task<std::optional<QString>> SessionController::validToken()
{
    if (!m_value)
        co_return std::nullopt;
    if (!m_value->expiresWithin(refreshMargin))
        co_return m_value->accessToken();
    const QPointer<SessionController> self(this);
    const AuthSession before = *m_value;
    std::optional<AuthSession> refreshed;
    std::exception_ptr unreachable;
    try {
        refreshed = co_await refresh();
    } catch (const NetworkException &) {
        unreachable = std::current_exception();
    }
    if (unreachable) {
        // An auth service that cannot be reached right now must not take down a connection
        // whose token still serves: the next request tries the refresh again.
        if (self && m_value == before && !before.expiresWithin(lastUseMargin))
            co_return before.accessToken();
        std::rethrow_exception(unreachable);
    }
    if (!refreshed)
        co_return std::nullopt;
    co_return refreshed->accessToken();
}

QString SessionController::switchDidNotTakeText()
{
    return QStringLiteral("The coaching was not switched. Try again.");
}

QCoro::Task<> SessionController::switchCompany(QString companyId)
{
    QPointer<SessionController> self(this);
    co_await m_api.setActiveCompany(m_graphql(), companyId);
    if (!self)
        co_return;
    // A refresh already on its way may have left before the back end recorded the switch;
    // its token would carry the old company. Let it land, then take one of our own.
    if (const std::shared_ptr<RefreshFlight> earlier = m_flight) {
        if (!earlier->finished)
            co_await qCoro(earlier.get(), &RefreshFlight::done);
        if (!self)
            co_return;
    }
    const std::optional<AuthSession> refreshed = co_await refresh();
    if (self && refreshed && refreshed->companyId() != companyId)
        throw GraphqlException(switchDidNotTakeText());
}

#include "session_controller.moc"
