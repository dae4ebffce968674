#pragma once

#include "core/token_source.h"
#include "request_scope.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>

#include <chrono>

namespace Net {

// One request as its asker describes it; the policy adds the rest (see RequestPolicy).
struct HttpRequest {
    // The address and the asker's own headers. An "authorization" header here is dropped:
    // only `token` puts one on.
    QNetworkRequest request = {};
    QByteArray verb = QByteArrayLiteral("GET");
    QByteArray body = {};
    // Asked right before the request goes; none, or no token, sends no authorization.
    TokenSource token = {};
    // Give up when nothing arrives for this long; zero for no limit of ours.
    std::chrono::milliseconds silence{0};
    // Give up on the whole exchange after this long, however the bytes trickle; zero for none.
    std::chrono::milliseconds deadline{0};
    // The asker: the request is called off when it is cancelled or goes.
    QPointer<RequestScope> scope = {};
};

} // namespace Net
