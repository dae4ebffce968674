#pragma once

#include "app_export.h"
#include "net/request_policy.h"
#include "net/request_scope.h"
#include "signalr/hub_arguments.h"
#include "signalr/hub_connection_options.h"
#include "signalr/hub_errors.h"
#include "signalr/outcome.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class HubSocket;
class QNetworkAccessManager;
struct NegotiatedConnection;

namespace HubProtocol {
struct Invocation;
struct Completion;
struct Ping;
struct Close;
struct Unsupported;
struct Malformed;
} // namespace HubProtocol

// A client connection to one SignalR hub (JSON protocol over WebSockets, Server-Sent Events or
// long polling).
//
// start() negotiates, opens a transport and completes the handshake. Like the standard
// clients it tries the transports the server offers in its order, negotiating afresh for each
// one after the first, until one opens. Once connected, a lost connection, a server time-out
// or a server Close that allows it starts the reconnect loop:
// `reconnecting`, then fresh attempts after each of the configured delays, ending in
// `reconnected` or, when the delays are used up, `closed`. Invocations still waiting when the
// connection goes fail with HubConnectionError.
//
// Failures: HubConnectionError for everything about the connection, HubInvocationError for an
// error completion, and whatever the access-token factory throws.
//
// It may be deleted in any state; whatever waits on it then fails. Signals and handlers may
// delete it too.
//
//   HubConnectionOptions options;
//   options.url = hubUrl;
//   options.accessTokenFactory = [session]() -> QCoro::Task<QString> { co_return co_await session->token(); };
//   auto *hub = new HubConnection(std::move(options), network, this);
//   hub->on(QStringLiteral("lobby"), [](const HubArguments &arguments) { ... arguments.json() ... });
//   co_await hub->start();
//   const auto snapshot = co_await hub->invoke(QStringLiteral("Host"), nlohmann::ordered_json::array({"s-1"}));
class QB_APP_EXPORT HubConnection : public QObject
{
    Q_OBJECT

public:
    enum class State { Disconnected, Connecting, Connected, Reconnecting, Disconnecting };
    Q_ENUM(State)

    // Receives the arguments of one server invocation: a JSON array, possibly empty.
    using Handler = std::function<void(const HubArguments &arguments)>;

    // `network` carries every request, under the request policy; should it go first, attempts
    // fail.
    HubConnection(HubConnectionOptions options, QNetworkAccessManager &network, QObject *parent = nullptr);
    ~HubConnection() override;

    State state() const { return m_state; }
    // The server's name for the current connection; empty unless connected.
    QString connectionId() const { return m_connectionId; }
    // The transport of the current connection; none unless connected.
    std::optional<HubTransportType> transport() const;
    // When the last message of any kind came from the server; none before the first.
    std::optional<std::chrono::steady_clock::time_point> lastReceived() const { return m_lastReceived; }

    // Server invocations of `method` reach `handler`; names match regardless of letter case.
    // Several handlers of one method run in the order they were added.
    void on(const QString &method, Handler handler);
    void off(const QString &method);

    // Only from Disconnected. Completes once connected.
    QCoro::Task<> start();
    // Completes once disconnected; never fails. Ends a reconnect loop.
    QCoro::Task<> stop();

    // Sends `arguments` (a JSON array) to the hub method and waits for its completion: the
    // result, null when the method returns nothing. Only while connected.
    QCoro::Task<nlohmann::ordered_json> invoke(QString method,
                                               nlohmann::ordered_json arguments = nlohmann::ordered_json::array());
    // Fire and forget: nobody hears whether the hub liked it. Throws unless connected.
    void send(const QString &method, nlohmann::ordered_json arguments = nlohmann::ordered_json::array());

Q_SIGNALS:
    void reconnecting(const QString &error);
    void reconnected(const QString &connectionId);
    // The connection ended for good: stop(), a Close without reconnect, or the delays used up.
    // Not emitted when start() fails.
    void closed(const QString &error);
    // Right before the connection schedules a waiting caller to resume (an invocation's
    // answer or failure, start or stop), so that whoever queues server invocations for later
    // can keep them in order with that resumption. Listeners must not delete the connection.
    void settling();

private:
    // An invocation waiting for its completion, and the timer that gives up on it.
    struct Pending {
        Outcome<nlohmann::ordered_json> completion;
        std::unique_ptr<QTimer> deadline;
    };

    QCoro::Task<> runStart(quint64 run);
    QCoro::Task<> connectOnce(quint64 run);
    QCoro::Task<> openTransport(quint64 run, HubTransportType type, NegotiatedConnection negotiated);
    QCoro::Task<> reconnect(quint64 run, QString error);
    void markConnected();
    Outcome<> retryDelay(std::chrono::milliseconds delay);
    quint64 beginRun();

    void onMessage(const HubProtocol::Invocation &invocation);
    void onMessage(const HubProtocol::Completion &completion);
    void onMessage(const HubProtocol::Close &close);
    void onMessage(const HubProtocol::Ping &ping);
    void onMessage(const HubProtocol::Unsupported &message);
    void onMessage(const HubProtocol::Malformed &message);
    void connectionLost(const QString &error, bool mayReconnect);
    void finishClose(const QString &error);
    void failPending(const QString &error);
    Outcome<nlohmann::ordered_json> takePending(std::unordered_map<std::string, Pending>::iterator found);
    void releaseSocket();
    void checkCanSend(const nlohmann::ordered_json &arguments) const;
    void sendInvocation(const QString &method, nlohmann::ordered_json arguments, std::optional<std::string> invocationId);

    const HubConnectionOptions m_options;
    const Net::RequestPolicy m_policy;
    State m_state = State::Disconnected;
    QString m_connectionId;
    std::optional<std::chrono::steady_clock::time_point> m_lastReceived;
    // Bumped by start() and stop(): attempts and reconnect loops of an older run give up.
    quint64 m_run = 0;
    // Replaced with the run: its end aborts the run's requests in flight.
    std::unique_ptr<Net::RequestScope> m_runScope;
    QPointer<HubSocket> m_socket;
    // Replaced, never changed in place: a dispatch keeps the list it started with even when a
    // handler adds or removes handlers.
    using Handlers = std::shared_ptr<const std::vector<Handler>>;
    // Under the method's name in lower case, UTF-8.
    std::unordered_map<std::string, Handlers> m_handlers;
    std::unordered_map<std::string, Pending> m_pending;
    quint64 m_nextInvocationId = 0;
    Outcome<> m_starting;
    std::vector<Outcome<>> m_stopping;
    QTimer m_retryTimer;
    Outcome<> m_retryWait;
    // The next reconnect delay to wait; see HubConnectionOptions::reconnectResetAfter.
    std::size_t m_nextDelay = 0;
    std::chrono::steady_clock::time_point m_connectedAt;
    // A Close that came in the handshake's read, before the attempt that opened the socket
    // has resumed: that attempt fails with it.
    std::optional<HubClosedByServer> m_closeInHandshake;
};
