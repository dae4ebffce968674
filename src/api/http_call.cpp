#include "http_call.h"

#include "core/failures.h"
#include "core/signal_or_gone.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcApi, "qb.api", QtInfoMsg)

namespace Http {

namespace {
// Deletes the reply later when the exchange ends, unless its manager took it down first.
class ReplyHolder
{
public:
    explicit ReplyHolder(QNetworkReply *reply) : m_reply(reply) {}
    ReplyHolder(const ReplyHolder &) = delete;
    ReplyHolder &operator=(const ReplyHolder &) = delete;
    ~ReplyHolder()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    QNetworkReply *get() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};
// The transport failed: the network or a proxy, not an HTTP status (Qt reports those as
// content and server errors).
bool cutOff(const QNetworkReply &reply)
{
    const auto error = reply.error();
    return error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
}

// The body's length as the head announced it, when it did and the body is not re-encoded.
std::optional<qint64> declaredLength(const QNetworkReply &reply)
{
    if (!reply.hasRawHeader("content-length") || reply.hasRawHeader("content-encoding"))
        return std::nullopt;
    bool ok = false;
    const qint64 length = reply.rawHeader("content-length").trimmed().toLongLong(&ok);
    return ok && length >= 0 ? std::optional(length) : std::nullopt;
}

// What the debug log names a request by: no query (it may carry a key or token), no user info.
QString logTarget(const QByteArray &verb, const QUrl &url)
{
    return QString::fromLatin1(verb) + QLatin1Char(' ')
        + url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

[[noreturn]] void fail(const QString &target, const QString &text, NetworkException::CauseKind cause)
{
    qCDebug(lcApi).noquote() << "HTTP" << target << "failed:" << text;
    throw NetworkException(text, cause);
}

} // namespace

QCoro::Task<Answer> send(QNetworkAccessManager &client, QNetworkRequest request, QByteArray verb, QByteArray body,
                         Limits limits)
{
    request.setTransferTimeout(static_cast<int>(limits.timeout.count()));
    // Never follow a redirect with the bearer token to another place.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A GET goes out as a plain GET, without body headers.
    const ReplyHolder reply(verb == "GET" && body.isEmpty() ? client.get(request)
                                                            : client.sendCustomRequest(request, verb, body));
    const QString target = logTarget(verb, request.url());
    if (!reply.get())
        fail(target, QStringLiteral("The HTTP client could not send the request"), NetworkException::CauseKind::Client);
    QElapsedTimer took;
    took.start();

    auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.get();
    const qint64 maxBytes = limits.maxBodyBytes;
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, tooLarge, maxBytes](qint64 received, qint64 total) {
        if (*tooLarge)
            return;
        if (received > maxBytes || total > maxBytes) {
            *tooLarge = true;
            raw->abort();
        }
    });

    // The transfer time-out counts silence only; a server that trickles bytes is cut off
    // by this deadline on the whole exchange.
    auto overDeadline = std::make_shared<bool>(false);
    if (limits.timeout.count() > 0) {
        QTimer::singleShot(limits.timeout, raw, [raw, overDeadline] {
            if (raw->isFinished())
                return;
            *overDeadline = true;
            raw->abort();
        });
    }

    // The manager going (the program closing) takes its replies down unfinished.
    if (!raw->isFinished() && !co_await signalOrGone(raw, &QNetworkReply::finished))
        fail(target, QStringLiteral("ClientException: the request was dropped"), NetworkException::CauseKind::Client);

    const QString noAnswer = QStringLiteral("TimeoutException: no answer within %1 ms").arg(limits.timeout.count());
    if (*overDeadline)
        fail(target, noAnswer, NetworkException::CauseKind::Timeout);
    if (*tooLarge)
        fail(target, QStringLiteral("The answer is larger than %1 bytes").arg(maxBytes), NetworkException::CauseKind::Client);
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const auto error = raw->error();
        const bool timedOut = error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
        if (timedOut)
            fail(target, noAnswer, NetworkException::CauseKind::Timeout);
        fail(target, QStringLiteral("ClientException: ") + raw->errorString(), NetworkException::CauseKind::Client);
    }

    // A status came, but the connection broke on the way: what arrived is not the answer.
    if (cutOff(*raw)) {
        fail(target, QStringLiteral("ClientException: the answer was cut off: ") + raw->errorString(),
             NetworkException::CauseKind::Client);
    }
    Answer answer;
    answer.status = status.toInt();
    answer.body = raw->readAll();
    if (const auto declared = declaredLength(*raw); declared && answer.body.size() < *declared) {
        fail(target,
             QStringLiteral("ClientException: the answer was cut off after %1 of %2 bytes").arg(answer.body.size()).arg(*declared),
             NetworkException::CauseKind::Client);
    }
    qCDebug(lcApi).noquote() << "HTTP" << target << "answered" << answer.status << "in" << took.elapsed() << "ms,"
                             << answer.body.size() << "bytes";
    if (raw->hasRawHeader("date"))
        answer.date = QString::fromLatin1(raw->rawHeader("date"));
    co_return answer;
}

QByteArray bearer(const QString &token)
{
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

} // namespace Http
