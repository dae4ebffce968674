#pragma once

#include "core/token_source.h"
#include "live_test_host_hub.h"
#include "signalr/hub_connection_options.h"
#include "signalr/outcome.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>
#include <vector>

class HubArguments;
class HubConnection;
class QNetworkAccessManager;

// The one owner of a run's connection to the live-test hub, over our SignalR client.
//
// Joining (`host`) is one flight that every caller shares: it opens a connection when there
// is none that works, and asks the hub for the run as host on it. Only the hub's host
// connection hears the run's events, so a command goes out only on a connection that has
// joined: while the client reconnects, or after it came back but before the next join, a
// command fails at once and the connection is left to its reconnect loop. A connection is
// never thrown away for a command.
class QB_APP_EXPORT SignalrHostHub final : public QObject, public LiveTestHostHub
{
    Q_OBJECT

public:
    // `options.url` and `options.accessTokenFactory` are set here; the rest (delays,
    // time-outs) is taken as given. `network` must outlive the hub.
    SignalrHostHub(QUrl hubUrl, TokenSource tokenSource, QNetworkAccessManager &network, HubConnectionOptions options = {},
                   QObject *parent = nullptr);
    ~SignalrHostHub() override;

    HostEventChannel &events() override { return m_events; }

    QCoro::Task<HostSnapshot> host(QString sessionId) override;
    QCoro::Task<> send(QString sessionId, HostCommand command) override;
    QCoro::Task<> disconnect() override;
    HubHealth health() const override;

private:
    QCoro::Task<HubConnection *> connection();
    HubConnection *buildConnection();
    void onEvent(const QString &name, const HubArguments &arguments);
    void endJoin(const std::optional<HostSnapshot> &snapshot, std::exception_ptr failure);

    HubConnectionOptions m_options;
    QNetworkAccessManager &m_network;
    HostEventChannel m_events;
    QPointer<HubConnection> m_connection;
    // Counts the transport connections made, a reconnect's included; a join holds for the one
    // it was made on.
    quint64 m_link = 0;
    std::optional<quint64> m_joinedLink;
    // Connections made, a reconnect's included.
    int m_connections = 0;
    bool m_joining = false;
    // The callers waiting for the join in flight besides the one running it.
    std::vector<Outcome<HostSnapshot>> m_joinWaiters;
};
