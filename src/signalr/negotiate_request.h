#pragma once

#include "core/token_source.h"
#include "hub_transport_type.h"
#include "net/request_policy.h"
#include "net/request_scope.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <vector>

// Where a negotiation ended: the hub that accepted (after any redirects), its connection,
// the transports it offers, and where the token of every later request comes from.
struct NegotiatedConnection {
    QUrl hubUrl;
    QString connectionId;
    QString connectionToken;
    // Asked for each request: the caller's own source, or the token a redirect handed over.
    TokenSource accessToken;
    std::vector<HubTransportType> transports;
};

// POSTs `{hub}/negotiate` with a bearer token from `accessToken` and follows redirect answers:
// never from https to http, and to another server only with a token of its own, so that ours
// stays with the hub it was meant for. Fails with HubConnectionError carrying the reason (an
// HTTP status, a time-out, the server's error text); failures of the token source pass
// unchanged. `timeout` bounds each request; cancelling `scope` aborts the request in flight.
QCoro::Task<NegotiatedConnection> negotiate(Net::RequestPolicy policy, QUrl hub, TokenSource accessToken,
                                            std::chrono::milliseconds timeout, Net::RequestScope *scope);
