#include "credentials.h"

#include "net_log.h"
#include "origin.h"
#include "request_refused.h"

namespace Net {

namespace {

// Kept out of the coroutine: GCC 12 miscompiles string literals in coroutine bodies.
[[noreturn]] void refuseInTheClear(const QUrl &url)
{
    qCWarning(lcNet).noquote() << "HTTP: no token in the clear to" << originOf(url);
    throw RequestRefused(QStringLiteral("a token may not travel unencrypted to ") + originOf(url));
}

QCoro::Task<std::optional<QString>> givenToken(QString token)
{
    co_return token;
}

} // namespace

QCoro::Task<std::optional<QString>> credentialFor(QUrl url, TokenSource source)
{
    if (!source)
        co_return std::nullopt;
    std::optional<QString> token = co_await source();
    if (!token || token->isEmpty())
        co_return std::nullopt;
    if (!safeForCredentials(url))
        refuseInTheClear(url);
    co_return token;
}

TokenSource fixedToken(QString token)
{
    return [token = std::move(token)] { return givenToken(token); };
}

} // namespace Net
