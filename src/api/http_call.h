#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QCoroTask>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcApi)

// One HTTP exchange with the shared client, for the auth client, the GraphQL client and the
// report download.
namespace Http {

struct Answer {
    int status = 0;
    QByteArray body;
    std::optional<QString> date; // the "date" header, if any
};

struct Limits {
    // Give up when nothing arrives for this long; zero for the HTTP client's own limits.
    std::chrono::milliseconds timeout{0};
    // A larger answer is dropped and counts as a failure of the HTTP client.
    qint64 maxBodyBytes = 64 * 1024 * 1024;
};

// Sends the request and waits for the whole answer. Any HTTP status is an answer; a time-out
// or a failure of the HTTP client (no connection, name resolution, TLS, a body over the
// limit) raises NetworkException with that failure as its cause.
QB_APP_EXPORT QCoro::Task<Answer> send(QNetworkAccessManager &client, QNetworkRequest request, QByteArray verb,
                                       QByteArray body, Limits limits);

// "Bearer " + token; the value of an "authorization" header.
QB_APP_EXPORT QByteArray bearer(const QString &token);

} // namespace Http
