#pragma once

#include "host_command.h"
#include "host_event_channel.h"
#include "signalr/hub_transport_type.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// How the run's connection fares, for the teacher's console.
struct HubHealth {
    // None while not connected.
    std::optional<HubTransportType> transport;
    // The last message of any kind from the hub, pings included; none before the first.
    std::optional<std::chrono::steady_clock::time_point> lastMessage;
    // Connections made after the first: the client's own reconnects and new joins alike.
    int reconnects = 0;
};

// One host connection to the live-test hub, for one run. Every operation connects first when
// needed; a refusal by the hub fails the operation with the hub's text.
class QB_APP_EXPORT LiveTestHostHub
{
public:
    virtual ~LiveTestHostHub() = default;

    virtual HostEventChannel &events() = 0;

    virtual QCoro::Task<HostSnapshot> host(QString sessionId) = 0;
    // Sends one of the teacher's commands for the run; finishes when the hub has answered.
    virtual QCoro::Task<> send(QString sessionId, HostCommand command) = 0;

    // Closes the connection without a closing event; never fails.
    virtual QCoro::Task<> disconnect() = 0;

    // What is known of the connection now; a hub that keeps no figures knows nothing.
    virtual HubHealth health() const { return {}; }
};

// Makes a new, not yet connected hub object each time it is called.
using HostHubFactory = std::function<std::shared_ptr<LiveTestHostHub>()>;
