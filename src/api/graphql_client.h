#pragma once

#include "app_export.h"
#include "core/json_coercion.h"
#include "core/token_source.h"
#include "net/request_policy.h"
#include "net/request_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Sends GraphQL documents to the back end's one endpoint and turns every kind of failure
// into the typed failures of failures.h.
class QB_APP_EXPORT GraphqlClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};

    // Requests go under `scope` when one is given: cancelling it calls them off.
    GraphqlClient(QUrl endpoint, QNetworkAccessManager &http, TokenSource tokenSource,
                  std::chrono::milliseconds timeout = defaultTimeout, Net::RequestScope *scope = nullptr);
    virtual ~GraphqlClient() = default;

    // The answer's "data" object; raises NetworkException, GraphqlException or
    // SessionExpiredException. Failures of the token source reach the caller unchanged.
    virtual QCoro::Task<Json::Value> query(QString document, Json::Value variables = Json::Value::object());

    const QUrl &endpoint() const { return m_endpoint; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Steps 5–9 of the answer mapping: the data object of an answer with this status and
    // body, or the failure it raises.
    static Json::Value dataOf(int status, const QByteArray &body);

private:
    const QUrl m_endpoint;
    const Net::RequestPolicy m_http;
    const TokenSource m_tokenSource;
    const std::chrono::milliseconds m_timeout;
    const QPointer<Net::RequestScope> m_scope;
};
