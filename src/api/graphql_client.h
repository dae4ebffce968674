#pragma once

#include "app_export.h"
#include "json_coercion.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Yields the current access token or none; `SessionController::validToken` in the program.
using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

// Sends GraphQL documents to the back end's one endpoint (Part 3.1) and turns every kind of
// failure into the typed failures of Part 3.4.
class QB_APP_EXPORT GraphqlClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};

    GraphqlClient(QUrl endpoint, QNetworkAccessManager &http, TokenSource tokenSource,
                  std::chrono::milliseconds timeout = defaultTimeout);
    virtual ~GraphqlClient() = default;

    // The answer's "data" object; raises NetworkException, GraphqlException or
    // SessionExpiredException. Failures of the token source reach the caller unchanged.
    virtual QCoro::Task<QbJson::Value> query(QString document, QbJson::Value variables = QbJson::Value::object());

    const QUrl &endpoint() const { return m_endpoint; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Steps 5–9 of the answer mapping: the data object of an answer with this status and
    // body, or the failure it raises.
    static QbJson::Value dataOf(int status, const QByteArray &body);

private:
    const QUrl m_endpoint;
    QNetworkAccessManager &m_http;
    const TokenSource m_tokenSource;
    const std::chrono::milliseconds m_timeout;
};
