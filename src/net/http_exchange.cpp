#include "http_exchange.h"

#include "core/failures.h"
#include "net_log.h"
#include "origin.h"

#include <QElapsedTimer>
#include <QNetworkReply>

namespace Net {

namespace {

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
    qCDebug(lcNet).noquote() << "HTTP" << target << "failed:" << text;
    throw NetworkException(text, cause);
}

[[noreturn]] void failTooLarge(const QString &target, qint64 maxBodyBytes)
{
    fail(target, QStringLiteral("The answer is larger than %1 bytes").arg(maxBodyBytes), NetworkException::CauseKind::Client);
}

// Why a reply without a status ended, in the words of its cause. Kept out of the coroutine:
// GCC 12 miscompiles string literals in coroutine bodies.
[[noreturn]] void failUnanswered(const QString &target, const Reply &reply, std::chrono::milliseconds timeout,
                                 qint64 maxBodyBytes)
{
    const QString noAnswer = QStringLiteral("TimeoutException: no answer within %1 ms").arg(timeout.count());
    QNetworkReply *raw = reply.get();
    switch (reply.cutBy()) {
    case Cut::Deadline:
        fail(target, noAnswer, NetworkException::CauseKind::Timeout);
    case Cut::Redirect:
        fail(target,
             QStringLiteral("ClientException: a redirect to %1 was refused").arg(originOf(reply.refusedRedirect())),
                            NetworkException::CauseKind::Client);
    case Cut::CalledOff:
        fail(target, QStringLiteral("ClientException: the request was called off"), NetworkException::CauseKind::Client);
    case Cut::TooLarge:
        failTooLarge(target, maxBodyBytes);
    case Cut::None:
        break;
    }
    if (!raw)
        fail(target, QStringLiteral("ClientException: the request was dropped"), NetworkException::CauseKind::Client);
    const auto error = raw->error();
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
        fail(target, noAnswer, NetworkException::CauseKind::Timeout);
    fail(target, QStringLiteral("ClientException: ") + raw->errorString(), NetworkException::CauseKind::Client);
}

[[noreturn]] void failCut(const QString &target, const QNetworkReply &reply)
{
    fail(target,
         QStringLiteral("ClientException: the answer was cut off: ") + reply.errorString(), NetworkException::CauseKind::Client);
}

[[noreturn]] void failShort(const QString &target, qint64 got, qint64 declared)
{
    fail(target,
         QStringLiteral("ClientException: the answer was cut off after %1 of %2 bytes").arg(got).arg(declared),
                        NetworkException::CauseKind::Client);
}

// Stops reading an answer that grows past what its reader takes, as it arrives; one that came
// whole at once is measured once read.
void limitSize(const Reply &reply, qint64 maxBytes)
{
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [cut = reply.cutter(), maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            cut(Cut::TooLarge, QUrl());
    });
}

std::optional<QString> dateOf(const QNetworkReply &reply)
{
    if (!reply.hasRawHeader("date"))
        return std::nullopt;
    return QString::fromLatin1(reply.rawHeader("date"));
}

} // namespace

QCoro::Task<Answer> exchange(const RequestPolicy &policy, HttpRequest request, qint64 maxBodyBytes)
{
    const QString target = logTarget(request.verb, request.request.url());
    const std::chrono::milliseconds timeout = request.deadline.count() > 0 ? request.deadline : request.silence;
    QElapsedTimer took;
    took.start();
    const Reply reply = co_await policy.send(std::move(request));
    limitSize(reply, maxBodyBytes);
    co_await reply.ended();

    QNetworkReply *raw = reply.get();
    const QVariant status = raw ? raw->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (reply.cutBy() != Cut::None || !status.isValid())
        failUnanswered(target, reply, timeout, maxBodyBytes);
    // A status came, but the connection broke on the way: what arrived is not the answer.
    if (cutOff(*raw))
        failCut(target, *raw);

    Answer answer;
    answer.status = status.toInt();
    answer.body = raw->readAll();
    if (answer.body.size() > maxBodyBytes)
        failTooLarge(target, maxBodyBytes);
    if (const auto declared = declaredLength(*raw); declared && answer.body.size() < *declared)
        failShort(target, answer.body.size(), *declared);
    qCDebug(lcNet).noquote() << "HTTP" << target << "answered" << answer.status << "in" << took.elapsed() << "ms,"
                             << answer.body.size() << "bytes";
    answer.date = dateOf(*raw);
    co_return answer;
}

} // namespace Net
