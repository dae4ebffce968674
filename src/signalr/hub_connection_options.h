#pragma once

#include "hub_transport_type.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <vector>

// How a HubConnection reaches its hub. Every duration is a value here so that tests can
// shrink it.
struct HubConnectionOptions {
    using Milliseconds = std::chrono::milliseconds;

    // The hub's http(s) address, for example https://api.example.org/hubs/study/livetest.
    QUrl url;

    // The transports the client may use, tried in the server's order of preference (WebSockets,
    // then Server-Sent Events, then long polling) until one opens: networks that block one
    // still let the hub through. All of them unless a test forces one.
    HubTransportTypes transports = allHubTransports;

    // Asked for each request of a connection, as the official clients do: every negotiation
    // and every transport request (the WebSocket's upgrade, each poll, stream and send), so
    // that a token that expires while the connection stands is never presented. An empty
    // token is not sent at all; a failure fails the request, and with it that attempt or the
    // connection.
    std::function<QCoro::Task<QString>()> accessTokenFactory;

    // After a loss the client waits the first delay and tries again, then the second delay,
    // and so on; when they are used up the connection closes. Empty: no reconnecting.
    std::vector<Milliseconds> reconnectDelays{Milliseconds{0},     Milliseconds{1000},  Milliseconds{2000},  Milliseconds{5000},
                                              Milliseconds{10000}, Milliseconds{10000}, Milliseconds{20000}, Milliseconds{30000}};

    // A connection that stood this long starts the delays afresh when it is lost; one lost
    // sooner goes on with the next delay, so that a hub that drops each connection at once
    // cannot keep the client reconnecting without a pause, for ever.
    Milliseconds reconnectResetAfter{5000};

    // Each negotiate request, and the wait for the socket to close on stop().
    Milliseconds requestTimeout{2000};
    // Silence from the server after which the connection counts as lost; it also bounds
    // opening the socket and the handshake.
    Milliseconds serverTimeout{30000};
    // Our own send-silence after which we ping.
    Milliseconds keepAliveInterval{15000};
    // The longest wait for an invocation's completion: beyond the server time-out, so that a
    // connection lost in silence fails it first, and a hub that never answers still lets go.
    Milliseconds invocationTimeout{35000};
};
