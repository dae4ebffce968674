#include "app_config.h"

#include "build_config.h"
#include "url_encoding.h"

AppConfig AppConfig::fromBuild()
{
    return AppConfig{
        .backendBaseUrl = QStringLiteral(QB_BACKEND_URL),
                                         .authBaseUrl = QStringLiteral(QB_AUTH_URL),
                                                                       .authApiKey = QStringLiteral(QB_AUTH_KEY),
                                                                       };
}

QString AppConfig::trim(const QString &url)
{
    return url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
}

QUrl AppConfig::resolve(const QString &path) const
{
    return QUrl(trim(backendBaseUrl) + path);
}

QUrl AppConfig::mediaUrl(const QString &address) const
{
    if (address.startsWith(QStringLiteral("http")))
        return QUrl(address);
    return resolve(address.startsWith(u'/') ? address : QStringLiteral("/") + address);
}

QUrl AppConfig::graphqlUri() const
{
    return resolve(QStringLiteral("/graphql"));
}

QUrl AppConfig::liveTestHubUri() const
{
    return resolve(QStringLiteral("/hubs/study/livetest"));
}

QUrl AppConfig::reportUri(const QString &sessionId) const
{
    return resolve(QStringLiteral("/study/v1/live-tests/") + encodeUriComponent(sessionId) + QStringLiteral("/report.csv"));
}

QUrl AppConfig::supabase(const QString &pathAndQuery) const
{
    return QUrl(trim(authBaseUrl) + pathAndQuery);
}
