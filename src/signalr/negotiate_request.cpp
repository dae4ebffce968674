/*
 * Carries out the negotiation as a coroutine: it posts to the hub's negotiate address, waits for
 * the whole answer and lets Negotiation::parseAnswer sort it into accepted, redirect or refused. A
 * redirect replaces the hub and perhaps the token source, and the loop goes round again; the other
 * two end it, with a result or a HubConnectionError. Failures on the way become the same error
 * type, with the reason in the text.
 */
#include "negotiate_request.h"

#include "hub_errors.h"
#include "negotiation.h"
#include "net/credentials.h"
#include "net/origin.h"
#include "net/request_refused.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// The official clients give up after as many; a loop between two servers must end somewhere.
constexpr int maxRedirects = 100;

QString failure(const QString &reason)
{
    return QStringLiteral("Failed to complete negotiation with the server: ") + reason;
}

Net::HttpRequest negotiateRequest(const QUrl &hub, const TokenSource &accessToken, std::chrono::milliseconds timeout,
                                  Net::RequestScope *scope)
{
    Net::HttpRequest request{.request = QNetworkRequest(Negotiation::negotiateUrl(hub)),
                             .verb = QByteArrayLiteral("POST"),
                             .token = accessToken,
                             .silence = timeout,
                             .scope = scope};
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain;charset=UTF-8"));
    request.request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    return request;
}

// The body of a 2xx answer; anything else becomes the failure's text.
QByteArray bodyOf(const Net::Reply &reply)
{
    QNetworkReply *raw = reply.get();
    if (!raw)
        throw HubConnectionError(failure(QStringLiteral("the network went away.")));
    // Asked before the status and the error, so that a refused redirect and a call-off get their
    // own texts whatever else the reply holds. The remaining cuts have no text here and fall
    // through to the checks below.
    switch (reply.cutBy()) {
    case Net::Cut::Redirect:
        throw HubConnectionError(
            failure(QStringLiteral("a redirect to %1 was refused.").arg(Net::originOf(reply.refusedRedirect()))));
    case Net::Cut::CalledOff:
        throw HubConnectionError(stoppedDuringNegotiationText());
    case Net::Cut::Deadline:
    case Net::Cut::TooLarge:
    case Net::Cut::None:
        break;
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP answer the attribute is invalid and the network error below decides. A 404
    // with the phrase "Not Found" gives "Error: Not Found: Status code '404'" after the common
    // prefix; a 3xx that gets this far fails in the same way.
    if (status.isValid() && status.toInt() >= 300) {
        const QString phrase = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw HubConnectionError(
            failure(QStringLiteral("Error: %1: Status code '%2'").arg(phrase, QString::number(status.toInt()))));
    }
    switch (raw->error()) {
    case QNetworkReply::NoError:
        return raw->readAll();
    // The transfer time-out is what cancels our requests otherwise.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        throw HubConnectionError(failure(QStringLiteral("TimeoutError: A timeout occurred.")));
    default:
        throw HubConnectionError(failure(raw->errorString()));
    }
}

// The policy kept the request from going (a token in the clear, no network).
[[noreturn]] void notSent(const Net::RequestRefused &error)
{
    throw HubConnectionError(failure(error.cause()));
}

// Where a redirect answer may send us, with which token; refuses one that would expose ours.
TokenSource redirected(const QUrl &from, const Negotiation::Redirect &redirect, const TokenSource &ours)
{
    // Comes before the look at the redirect's token, so that a token of its own does not open the
    // way from https to http. A hub already on http may redirect to http.
    if (from.scheme() == QLatin1String("https") && redirect.url.scheme() != QLatin1String("https"))
        throw HubConnectionError(failure(QStringLiteral("a redirect to an unencrypted address was refused.")));
    // From here on the redirect's token takes the place of the caller's source, for later hops and
    // for the finished connection too.
    if (!redirect.accessToken.isEmpty())
        return Net::fixedToken(redirect.accessToken);
    if (!Net::sameOrigin(from, redirect.url)) {
        const QString elsewhere = Net::originOf(redirect.url);
        throw HubConnectionError(
            failure(QStringLiteral("a redirect to %1 without a token of its own was refused.").arg(elsewhere)));
    }
    return ours;
}

QString redirectLimitText()
{
    return QStringLiteral("Negotiate redirection limit exceeded.");
}

} // namespace

QCoro::Task<NegotiatedConnection> negotiate(Net::RequestPolicy policy, QUrl hub, TokenSource accessToken,
                                            std::chrono::milliseconds timeout, Net::RequestScope *scope)
{
    // The scope may be destroyed while the coroutine is suspended; the pointer then turns null,
    // and a later round does not hand on a dangling one.
    const QPointer<Net::RequestScope> asker(scope);
    // The first request is not a redirect, so up to 101 requests go out: the first and one for
    // each of 100 redirects. If the last of them redirects again, the loop ends and the limit is
    // reported.
    for (int redirects = 0; redirects <= maxRedirects; ++redirects) {
        Net::HttpRequest request = negotiateRequest(hub, accessToken, timeout, asker.data());
        // Taken before the request is moved into send(); a relative redirect is resolved against
        // it.
        const QUrl address = request.request.url();
        Net::Reply reply;
        try {
            reply = co_await policy.send(std::move(request));
        } catch (const Net::RequestRefused &error) {
            notSent(error);
        }
        // bodyOf() needs the complete answer: it reads the final error and the whole body at once.
        co_await reply.ended();

        const QByteArray body = bodyOf(reply);
        auto answer = Negotiation::parseAnswer(std::string_view(body.constData(), std::size_t(body.size())), address);
        // This text is thrown as it is, without the prefix of failure(), because the refusals
        // parseAnswer words itself are already full sentences.
        if (auto *refused = std::get_if<Negotiation::Refused>(&answer))
            throw HubConnectionError(refused->message);
        if (auto *accepted = std::get_if<Negotiation::Accepted>(&answer)) {
            // The hub goes back without "/negotiate", ready for connectUrl() or socketUrl().
            co_return NegotiatedConnection{.hubUrl = hub,
                                           .connectionId = accepted->connectionId,
                                           .connectionToken = accepted->connectionToken,
                                           .accessToken = accessToken,
                                           .transports = std::move(accepted->transports)};
        }
        const auto &redirect = std::get<Negotiation::Redirect>(answer);
        // Must run before hub is overwritten: the scheme and origin checks compare the hub that
        // answered with the one it names.
        accessToken = redirected(hub, redirect, accessToken);
        hub = redirect.url;
    }
    throw HubConnectionError(redirectLimitText());
}
