#pragma once

#include "app_export.h"
#include "core/token_source.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace Net {

// The token a request to `url` carries, asked of `source` now: none without a source, or when
// it gives none or an empty one. Raises RequestRefused rather than let a token travel in the
// clear (neither TLS nor this machine). Failures of the source reach the caller unchanged.
QB_APP_EXPORT QCoro::Task<std::optional<QString>> credentialFor(QUrl url, TokenSource source);

// A source that always gives `token`: one the caller already holds.
QB_APP_EXPORT TokenSource fixedToken(QString token);

} // namespace Net
