#include "failures.h"

#include <QRegularExpression>

const char *QbException::what() const noexcept
{
    try {
        if (m_what.empty())
            m_what = text().toStdString();
        return m_what.c_str();
    } catch (...) {
        return "QuillBay failure";
    }
}

NetworkException::NetworkException(QString cause, CauseKind kind)
    : m_cause(std::move(cause))
    , m_kind(kind)
{
}

QString NetworkException::text() const
{
    return QStringLiteral("Network error: ") + m_cause;
}

AuthException::AuthException(QString message)
    : m_message(std::move(message))
{
}

QString AuthException::text() const
{
    return m_message;
}

GraphqlException::GraphqlException(QString message, std::optional<QString> code)
    : m_message(std::move(message))
    , m_code(std::move(code))
{
}

QString GraphqlException::text() const
{
    return m_message;
}

SessionExpiredException::SessionExpiredException(QString message)
    : GraphqlException(std::move(message), codeName())
{
}

TimeoutException::TimeoutException(QString message)
    : m_message(std::move(message))
{
}

QString TimeoutException::text() const
{
    return QStringLiteral("TimeoutException: ") + m_message;
}

namespace {
const QString notOnServer
    = QStringLiteral(
    "Live tests are not on this server yet. Ask your admin to update QuillBay Study, then try again.");
const QString noConnection = QStringLiteral("No connection to the server. Check the internet and try again.");
const QString noHubConnection = QStringLiteral("No connection to the live test server. Check the internet and try again.");
const QString noAnswerInTime = QStringLiteral("The server did not answer in time. Try again.");
} // namespace

QString hubUnreachableMessage()
{
    return noHubConnection;
}

QString hubMessage(const QString &text)
{
    // "HubException: (.*)$" with `.` not matching line breaks and `$` only at the very end
    // of the text (QRegularExpression's `$` would also match before a final line break).
    static const QRegularExpression hubException(QStringLiteral("HubException: ([^\\n\\r\\x{2028}\\x{2029}]*)\\z"));
    const QRegularExpressionMatch match = hubException.match(text);
    if (match.hasMatch())
        return match.captured(1).trimmed();
    if (text.contains(QLatin1String("404")))
        return notOnServer;
    if (text.contains(QLatin1String("SocketException")) || text.contains(QLatin1String("WebSocket")))
        return noHubConnection;
    if (text.contains(QLatin1String("Failed to")) || text.contains(QLatin1String("connection")))
        return noHubConnection;
    QString rest = text;
    const qsizetype at = rest.indexOf(QLatin1String("Exception: "));
    if (at >= 0)
        rest.remove(at, 11);
    return rest;
}

QString messageOf(const std::exception &error)
{
    if (const auto *graphql = dynamic_cast<const GraphqlException *>(&error)) {
        if (graphql->message().contains(QLatin1String("does not exist on the type")))
            return notOnServer;
        return graphql->message();
    }
    if (dynamic_cast<const NetworkException *>(&error))
        return noConnection;
    if (dynamic_cast<const TimeoutException *>(&error))
        return noAnswerInTime;
    if (const auto *ours = dynamic_cast<const QbException *>(&error))
        return hubMessage(ours->text());
    return hubMessage(QString::fromUtf8(error.what()));
}

QString messageOf(const std::exception_ptr &error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return messageOf(e);
    } catch (...) {
        return hubMessage(QStringLiteral("Unknown failure"));
    }
}

QString messageOf(const QString &errorText)
{
    return hubMessage(errorText);
}
