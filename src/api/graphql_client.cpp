/*
 * Posts a GraphQL document as JSON and hands back the answer's data object, or throws. query
 * builds the body, awaits the exchange and leaves the verdict to dataOf, which works from status
 * and body alone. dataOf checks in order: status 401, a readable JSON object, errors, then data;
 * the first check that fails decides which exception is raised.
 */
#include "graphql_client.h"

#include "api_log.h"
#include "core/failures.h"
#include "core/server_clock.h"
#include "net/http_exchange.h"

#include <QNetworkRequest>

GraphqlClient::GraphqlClient(QUrl endpoint, QNetworkAccessManager &http, TokenSource tokenSource,
                             std::chrono::milliseconds timeout, Net::RequestScope *scope)
    : m_endpoint(std::move(endpoint))
    , m_http(http)
    , m_tokenSource(std::move(tokenSource))
    , m_timeout(timeout)
    , m_scope(scope)
{
}

QCoro::Task<Json::Value> GraphqlClient::query(QString document, Json::Value variables)
{
    Json::Value body = Json::Value::object();
    body["query"] = document.toStdString();
    // Variables that are not an object, such as null or a list, are sent as {}.
    body["variables"] = variables.is_object() ? std::move(variables) : Json::Value::object();

    // With replace, invalid UTF-8 in a string becomes U+FFFD; the default handler would make dump
    // throw.
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Net::HttpRequest request{.request = QNetworkRequest(m_endpoint),
                             .verb = QByteArrayLiteral("POST"),
                             .body = QByteArray::fromStdString(text),
                             .token = m_tokenSource,
                             .silence = m_timeout,
                             .deadline = m_timeout,
                             .scope = m_scope};
    request.request.setRawHeader("content-type", "application/json");
    request.request.setRawHeader("accept", "application/json");

    const Net::Answer answer = co_await Net::exchange(m_http, std::move(request));
    // Noted before dataOf, which may throw, so error answers reach the clock too.
    ServerClock::note(answer.date);
    co_return dataOf(answer.status, answer.body);
}

Json::Value GraphqlClient::dataOf(int status, const QByteArray &body)
{
    const QString httpStatus = QStringLiteral("HTTP ") + QString::number(status);
    if (status == 401)
        throw SessionExpiredException();

    const std::optional<Json::Value> parsed = Json::parseUtf8(body);
    if (!parsed || !parsed->is_object()) {
        qCDebug(lcApi).noquote() << "GraphQL: answer unreadable," << httpStatus;
        throw NetworkException(httpStatus);
    }
    const Json::Value &answer = *parsed;

    const Json::Value &errors = Json::field(answer, "errors");
    // Errors win over data: an answer holding both throws. An empty list does not count and falls
    // through to data.
    if (errors.is_array() && !errors.empty()) {
        // Only the first error counts. A malformed one (not an object, a message or code that
        // is not a text) counts as an error without message or code.
        const Json::Value &first = errors.front();
        std::optional<QString> message;
        const Json::Value &messageValue = Json::field(first, "message");
        if (messageValue.is_string())
            message = Json::asString(messageValue).trimmed();
        std::optional<QString> code;
        const Json::Value &codeValue = Json::field(Json::field(first, "extensions"), "code");
        if (codeValue.is_string())
            code = Json::asString(codeValue);

        qCDebug(lcApi).noquote() << "GraphQL: error answer," << httpStatus << "code" << code.value_or(QStringLiteral("none"));
        // The session can thus end under any status, for example 200 with this code. A missing
        // code never matches.
        if (code == SessionExpiredException::codeName()) {
            throw SessionExpiredException(message && !message->isEmpty() ? *message : SessionExpiredException::defaultMessage());
        }
        throw GraphqlException(message && !message->isEmpty() ? *message : QStringLiteral("Something went wrong."), code);
    }

    const Json::Value &data = Json::field(answer, "data");
    // No status but 401 is refused by itself: a 500 with a data object and no errors still returns
    // it. With data null or absent, a 200 raises "HTTP 200: no data".
    if (data.is_object())
        return data;
    throw NetworkException(httpStatus + QStringLiteral(": no data"));
}
