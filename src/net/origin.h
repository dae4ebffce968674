#pragma once

#include "app_export.h"

#include <QString>
#include <QUrl>

namespace Net {

// Scheme, host and port alike, a missing port read as the scheme's own.
QB_APP_EXPORT bool sameOrigin(const QUrl &a, const QUrl &b);

// A credential may travel there: over TLS, or to this machine.
QB_APP_EXPORT bool safeForCredentials(const QUrl &url);

// scheme://host:port, what a log line may name of an address.
QB_APP_EXPORT QString originOf(const QUrl &url);

} // namespace Net
