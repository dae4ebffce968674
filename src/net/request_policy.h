#pragma once

#include "app_export.h"
#include "http_request.h"
#include "reply.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace Net {

// The one way the program sends HTTP: auth, GraphQL, the report, hub negotiation and every
// hub transport request. Whatever the asker, a request
// - carries the bearer token asked of its source right before it goes, and never unencrypted
//   to another machine;
// - follows a redirect only within its origin (so never from https to http), and ends when
//   sent anywhere else, so that the token stays where the asker sent it;
// - gives up after its silence and deadline;
// - is called off with the scope that asked for it.
// Cheap to copy; the manager must be the one shared client.
class QB_APP_EXPORT RequestPolicy
{
public:
    static constexpr int maxRedirects = 10;

    explicit RequestPolicy(QNetworkAccessManager &network);

    // Sends the request once its token is there. Raises RequestRefused when it cannot go (no
    // manager, a token in the clear, called off while the token was asked for); failures of
    // the token source reach the caller unchanged.
    QCoro::Task<Reply> send(HttpRequest request) const;

    // The same for code that listens to its replies rather than awaiting them: `sent` gets the
    // reply, `failed` the reason it could not go. Neither runs once the request's scope is
    // gone, which it must name.
    void start(HttpRequest request, std::function<void(Reply)> sent, std::function<void(const QString &)> failed) const;

    QNetworkAccessManager *network() const { return m_network.data(); }

private:
    QPointer<QNetworkAccessManager> m_network;
};

} // namespace Net
