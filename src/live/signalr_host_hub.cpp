#include "signalr_host_hub.h"

#include "core/server_clock.h"
#include "host_push_reader.h"
#include "signalr/hub_connection.h"
#include "signalr/hub_errors.h"

namespace {

// Coroutine bodies take their texts from here: GCC 12 cannot compile QStringLiteral in them.
QString closedText()
{
    return QStringLiteral("The live test hub connection was closed");
}
// Both read as a lost connection to the teacher.
QString reconnectingText()
{
    return QStringLiteral("The live test hub connection is reconnecting");
}
QString notJoinedText()
{
    return QStringLiteral("The live test hub connection has not joined the run");
}
QString hostMethod()
{
    return QStringLiteral("Host");
}

Json::Value argumentsOf(const QString &sessionId)
{
    return Json::Value::array({sessionId.toStdString()});
}

// The hub's answer to "Host"; anything but an object reads as an empty one.
HostSnapshot snapshotOf(const Json::Value &result)
{
    static const Json::Value empty = Json::Value::object();
    return HostSnapshot::fromJson(result.is_object() ? result : empty);
}

// Stops a connection we let go of and deletes it once stopped; failures do not matter here.
QCoro::Task<> stopAndDiscard(QPointer<HubConnection> connection)
{
    if (!connection)
        co_return;
    co_await connection->stop();
    if (connection)
        connection->deleteLater();
}

} // namespace

SignalrHostHub::SignalrHostHub(QUrl hubUrl, TokenSource tokenSource, QNetworkAccessManager &network, HubConnectionOptions options,
                               QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(network)
{
    m_options.url = std::move(hubUrl);
    m_options.accessTokenFactory = [tokenSource = std::move(tokenSource)]() -> QCoro::Task<QString> {
        const std::optional<QString> token = co_await tokenSource();
        co_return token.value_or(QString());
    };
}

SignalrHostHub::~SignalrHostHub()
{
    endJoin(std::nullopt, std::make_exception_ptr(HubConnectionError(closedText())));
}

HubConnection *SignalrHostHub::buildConnection()
{
    auto *built = new HubConnection(m_options, m_network, this);
    for (const HostEventReader &reader : hostEventReaders()) {
        built->on(reader.name, [this, name = reader.name](const HubArguments &arguments) { onEvent(name, arguments); });
    }

    // A caller resuming (a snapshot, a command's end) comes after the pushes before it and
    // before those after it, as they came off the wire.
    QObject::connect(built, &HubConnection::settling, &m_events, &HostEventChannel::endBatch);
    // A replaced or deliberately dropped connection goes quiet: only the current one speaks.
    const QPointer<HubConnection> current(built);
    QObject::connect(built, &HubConnection::reconnecting, this, [this, current] {
        if (current != m_connection)
            return;
        ++m_link;
        m_events.add(ConnectionEvent{false});
    });
    QObject::connect(built, &HubConnection::reconnected, this, [this, current] {
        if (current != m_connection)
            return;
        // A new connection on the hub's side: it hears nothing of the run until it joins.
        ++m_link;
        ++m_connections;
        m_events.add(ConnectionEvent{true});
    });
    QObject::connect(built, &HubConnection::closed, this, [this, current] {
        if (current && current == m_connection)
            m_events.add(ConnectionEvent{.online = false, .closed = true});
    });
    return built;
}

void SignalrHostHub::onEvent(const QString &name, const HubArguments &arguments)
{
    HostPush push = readHostPush(name, arguments);
    ServerClock::noteMs(push.serverNow);
    if (push.event)
        m_events.add(std::move(*push.event));
}

// A connection that is connected, or a new one. One that is reconnecting is left to its own
// loop: its `reconnected` brings the next join.
QCoro::Task<HubConnection *> SignalrHostHub::connection()
{
    if (m_connection && m_connection->state() == HubConnection::State::Connected)
        co_return m_connection.data();
    if (m_connection && m_connection->state() == HubConnection::State::Reconnecting)
        throw HubConnectionError(reconnectingText());

    const QPointer<SignalrHostHub> alive(this);
    if (m_connection) {
        QPointer<HubConnection> stale = std::exchange(m_connection, nullptr);
        co_await stopAndDiscard(stale);
        if (!alive)
            throw HubConnectionError(closedText());
    }

    HubConnection *fresh = buildConnection();
    m_connection = fresh;
    const QPointer<HubConnection> starting(fresh);
    // A failed start leaves the connection current; the next join replaces it.
    co_await fresh->start();
    if (!alive || !starting)
        throw HubConnectionError(closedText());
    ++m_link;
    ++m_connections;
    co_return starting.data();
}

// The first caller runs the join itself, so that it resumes in order with the pushes around
// the answer; callers that come while it runs wait for its end.
QCoro::Task<HostSnapshot> SignalrHostHub::host(QString sessionId)
{
    if (m_joining) {
        const Outcome<HostSnapshot> joined = m_joinWaiters.emplace_back();
        co_return co_await joined;
    }
    m_joining = true;
    const QPointer<SignalrHostHub> alive(this);
    try {
        HubConnection *hub = co_await connection();
        const quint64 link = m_link;
        const Json::Value result = co_await hub->invoke(hostMethod(), argumentsOf(sessionId));
        if (!alive)
            throw HubConnectionError(closedText());
        const HostSnapshot snapshot = snapshotOf(result);
        ServerClock::noteMs(snapshot.serverNow);
        if (link == m_link)
            m_joinedLink = link;
        endJoin(snapshot, nullptr);
        co_return snapshot;
    } catch (...) {
        if (alive)
            endJoin(std::nullopt, std::current_exception());
        throw;
    }
}

void SignalrHostHub::endJoin(const std::optional<HostSnapshot> &snapshot, std::exception_ptr failure)
{
    m_joining = false;
    for (Outcome<HostSnapshot> &waiter : std::exchange(m_joinWaiters, {})) {
        if (snapshot)
            waiter.succeed(*snapshot);
        else
            waiter.fail(failure);
    }
}

QCoro::Task<> SignalrHostHub::send(QString sessionId, HostCommand command)
{
    const bool joined = m_connection && m_connection->state() == HubConnection::State::Connected && m_joinedLink == m_link;
    if (!joined)
        throw HubConnectionError(notJoinedText());
    co_await m_connection->invoke(command.method(), command.arguments(sessionId));
}

QCoro::Task<> SignalrHostHub::disconnect()
{
    m_joinedLink.reset();
    co_await stopAndDiscard(std::exchange(m_connection, nullptr));
}

HubHealth SignalrHostHub::health() const
{
    HubHealth health;
    health.reconnects = std::max(0, m_connections - 1);
    if (m_connection) {
        health.transport = m_connection->transport();
        health.lastMessage = m_connection->lastReceived();
    }
    return health;
}
