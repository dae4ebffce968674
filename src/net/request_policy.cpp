#include "request_policy.h"

#include "credentials.h"
#include "net_log.h"
#include "origin.h"
#include "request_refused.h"

#include <QNetworkAccessManager>
#include <QTimer>

namespace Net {

namespace {

enum class Refusal { CalledOff, NoClient, NotSent };

// Kept out of the coroutines: GCC 12 miscompiles string literals in their bodies.
[[noreturn]] void cannotGo(Refusal why)
{
    switch (why) {
    case Refusal::CalledOff:
        throw RequestRefused(QStringLiteral("the request was called off"));
    case Refusal::NoClient:
        throw RequestRefused(QStringLiteral("the HTTP client has gone"));
    case Refusal::NotSent:
        break;
    }
    throw RequestRefused(QStringLiteral("the HTTP client could not send the request"));
}

QString unknownFailure()
{
    return QStringLiteral("unknown error");
}

// The header's value; none removes the header.
QByteArray bearer(const std::optional<QString> &token)
{
    return token ? QByteArrayLiteral("Bearer ") + token->toUtf8() : QByteArray();
}

QNetworkReply *dispatch(QNetworkAccessManager &network, const QNetworkRequest &request, const QByteArray &verb,
                        const QByteArray &body)
{
    // Plain GETs and DELETEs go out without body headers.
    if (body.isEmpty() && verb == "GET")
        return network.get(request);
    if (body.isEmpty() && verb == "DELETE")
        return network.deleteResource(request);
    return network.sendCustomRequest(request, verb, body);
}

// The policy's hold on a reply: where it may be redirected, how long it may take, who may call
// it off.
void govern(const Reply &reply, const HttpRequest &asked)
{
    QNetworkReply *raw = reply.get();
    const Reply::Cutter cut = reply.cutter();
    const QUrl from = asked.request.url();
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, cut, from](const QUrl &to) {
        if (sameOrigin(from, to)) {
            Q_EMIT raw->redirectAllowed();
            return;
        }
        qCInfo(lcNet).noquote() << "HTTP: redirect from" << originOf(from) << "to" << originOf(to) << "refused";
        cut(Cut::Redirect, to);
    });
    if (asked.deadline.count() > 0)
        QTimer::singleShot(asked.deadline, raw, [cut] { cut(Cut::Deadline, QUrl()); });
    if (RequestScope *scope = asked.scope.data()) {
        QObject::connect(scope, &RequestScope::cancelled, raw, [cut] { cut(Cut::CalledOff, QUrl()); });
        QObject::connect(scope, &QObject::destroyed, raw, [cut] { cut(Cut::CalledOff, QUrl()); });
    }
}

// Free, so that nothing of the policy object is needed once the token has been asked for.
QCoro::Task<Reply> sendVia(QPointer<QNetworkAccessManager> network, HttpRequest asked)
{
    const bool scoped = !asked.scope.isNull();
    const quint64 cancellations = scoped ? asked.scope->cancellations() : 0;
    const std::optional<QString> token = co_await credentialFor(asked.request.url(), asked.token);
    // Cancelled or gone while the token was on its way (a refresh shared with other askers).
    if (scoped && (!asked.scope || asked.scope->cancellations() != cancellations))
        cannotGo(Refusal::CalledOff);
    if (!network)
        cannotGo(Refusal::NoClient);

    QNetworkRequest request = asked.request;
    request.setRawHeader("authorization", bearer(token));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(RequestPolicy::maxRedirects);
    request.setTransferTimeout(int(asked.silence.count()));

    Reply reply(dispatch(*network, request, asked.verb, asked.body));
    if (!reply)
        cannotGo(Refusal::NotSent);
    govern(reply, asked);
    co_return reply;
}

QCoro::Task<> startVia(QPointer<QNetworkAccessManager> network, HttpRequest asked, std::function<void(Reply)> sent,
                       std::function<void(const QString &)> failed)
{
    const QPointer<RequestScope> scope = asked.scope;
    QString failure;
    try {
        Reply reply = co_await sendVia(std::move(network), std::move(asked));
        if (scope)
            sent(std::move(reply));
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = unknownFailure();
    }
    if (scope)
        failed(failure);
}

} // namespace

RequestPolicy::RequestPolicy(QNetworkAccessManager &network)
    : m_network(&network)
{
}

QCoro::Task<Reply> RequestPolicy::send(HttpRequest request) const
{
    return sendVia(m_network, std::move(request));
}

void RequestPolicy::start(HttpRequest request, std::function<void(Reply)> sent, std::function<void(const QString &)> failed) const
{
    Q_ASSERT(request.scope);
    startVia(m_network, std::move(request), std::move(sent), std::move(failed));
}

} // namespace Net
