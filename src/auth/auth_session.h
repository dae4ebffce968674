#pragma once

#include "app_export.h"
#include "core/json_coercion.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

// The signed-in state: the auth service's two tokens, the access token's expiry
// and its decoded claims. Immutable.
class QB_APP_EXPORT AuthSession
{
    Q_GADGET
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool hasCompanyId READ hasCompanyId CONSTANT)
    Q_PROPERTY(QString companyId READ companyIdText CONSTANT)
    Q_PROPERTY(QStringList permissions READ permissions CONSTANT)
    Q_PROPERTY(bool canRunLiveTests READ canRunLiveTests CONSTANT)
    Q_PROPERTY(QDateTime expiresAt READ expiresAt CONSTANT)

public:
    AuthSession() = default;

    // From a successful token answer: "access_token", "refresh_token", and the expiry on this
    // machine's clock: now plus "expires_in" seconds when that is a positive number, else
    // "expires_at" in epoch seconds when it is a number (else as fromTokens). "expires_at" is
    // on the server's clock, which may be minutes away from ours.
    static AuthSession fromSupabase(const Json::Value &object);
    // Claims decoded from the access token; the expiry is the given one, else the "exp"
    // claim when it is a number, else an hour from now. `expiresAtUs` is epoch microseconds.
    static AuthSession fromTokens(QString accessToken, QString refreshToken,
                                  std::optional<std::int64_t> expiresAtUs = std::nullopt);
    // From the persisted form. Throws std::invalid_argument when a token is not a text or
    // "expiresAt" is neither a text nor null; an unreadable date falls back as fromTokens.
    static AuthSession fromJson(const Json::Value &object);
    // {"accessToken", "refreshToken", "expiresAt"} in that order; see expiresAtText.
    Json::Value toJson() const;

    // The payload of a JWT as an object; empty when it cannot be decoded. Not verified.
    static Json::Value decodeJwtClaims(const QString &token);
    // Local time without zone: 2025-03-14T09:05:00.000, three more digits of microseconds
    // only when they are not zero.
    static QString expiresAtText(std::int64_t epochUs);

    const QString &accessToken() const { return m_accessToken; }
    const QString &refreshToken() const { return m_refreshToken; }
    std::int64_t expiresAtUs() const { return m_expiresAtUs; }
    QDateTime expiresAt() const;
    const Json::Value &claims() const { return m_claims; }

    QString email() const;
    QString displayName() const;
    std::optional<QString> companyId() const;
    bool hasCompanyId() const { return companyId().has_value(); }
    QString companyIdText() const { return companyId().value_or(QString()); }
    QStringList permissions() const; // a set: each code once, in the order of the claim
    bool canRunLiveTests() const;

    // True when now + margin is strictly after the expiry.
    bool expiresWithin(std::chrono::milliseconds margin) const;

    friend bool operator==(const AuthSession &a, const AuthSession &b)
    {
        return a.m_accessToken == b.m_accessToken && a.m_refreshToken == b.m_refreshToken && a.m_expiresAtUs == b.m_expiresAtUs;
    }

private:
    QString m_accessToken;
    QString m_refreshToken;
    std::int64_t m_expiresAtUs = 0;
    Json::Value m_claims = Json::Value::object();
};

// Microseconds since the epoch, now.
QB_APP_EXPORT std::int64_t epochUsNow();
