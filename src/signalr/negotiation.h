#pragma once

#include "app_export.h"
#include "hub_transport_type.h"

#include <QString>
#include <QUrl>

#include <string_view>
#include <variant>
#include <vector>

// The first step of every connection: the negotiate answer and the addresses built around it.
namespace Negotiation {

// The server made a connection for us; the token opens the transport, the id names it.
struct Accepted {
    QString connectionId;
    QString connectionToken;
    // The transports the server offers for text, in its order of preference, each once. An
    // answer that lists none at all offers the three in the standard order.
    std::vector<HubTransportType> transports;
};

// Negotiate again at `url`, presenting `accessToken` from then on.
struct Redirect {
    QUrl url;
    QString accessToken;
};

// The server refused; `message` is its text, or ours when the answer made no sense.
struct Refused {
    QString message;
};

using Answer = std::variant<Accepted, Redirect, Refused>;

// Reads the body of a successful negotiate response. `requestUrl` resolves relative redirects.
QB_APP_EXPORT Answer parseAnswer(std::string_view body, const QUrl &requestUrl = {});

// `{hub}/negotiate?negotiateVersion=1`, keeping the hub's own query.
QB_APP_EXPORT QUrl negotiateUrl(const QUrl &hub);

// The address of an accepted connection for Server-Sent Events and long polling: the hub's
// http(s) address with the connection token as `id`. The access token goes in a header, asked
// for anew by each request.
QB_APP_EXPORT QUrl connectUrl(const QUrl &hub, const QString &connectionToken);

// The WebSocket address of an accepted connection. The access token travels in the query
// because the upgrade request cannot carry it otherwise everywhere; never log this address.
QB_APP_EXPORT QUrl socketUrl(const QUrl &hub, const QString &connectionToken, const QString &accessToken);

// `url` with the access token added to its query, as the WebSocket's upgrade carries it; an
// empty token adds nothing.
QB_APP_EXPORT QUrl withAccessToken(const QUrl &url, const QString &accessToken);

} // namespace Negotiation
