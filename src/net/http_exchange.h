#pragma once

#include "app_export.h"
#include "http_request.h"
#include "request_policy.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace Net {

// A whole answer of any HTTP status.
struct Answer {
    int status = 0;
    QByteArray body;
    std::optional<QString> date; // the "date" header, if any
};

constexpr qint64 defaultMaxBodyBytes = 64 * 1024 * 1024;

// Sends the request under the policy and reads the whole answer. Any HTTP status is an
// answer; a time-out, a refused redirect, a request called off or a failure of the HTTP
// client (no connection, name resolution, TLS, an answer cut off or over `maxBodyBytes`)
// raises NetworkException with that failure as its cause.
QB_APP_EXPORT QCoro::Task<Answer> exchange(const RequestPolicy &policy, HttpRequest request,
                                           qint64 maxBodyBytes = defaultMaxBodyBytes);

} // namespace Net
