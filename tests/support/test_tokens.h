/*
 * Builds access tokens and the JSON body that delivers them, so tests can choose the company,
 * email and expiry. forCompany() puts claims together and jwt() encodes them; tokenAnswer() then
 * wraps a finished token string without looking inside it.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <QByteArray>
#include <QString>

#include <chrono>

// Unsigned JWTs for tests: header.payload.signature with the payload as base64url JSON.
namespace TestTokens {

// The third part is a fixed word and no signature is computed, so these tokens suit only code that
// reads the claims without verifying them.
inline QString jwt(const nlohmann::ordered_json &claims)
{
    // JWT parts use the URL alphabet of base64 without '=' padding; the '.' separators never occur
    // in it.
    const auto encode
        = [](const QByteArray &bytes) { return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    return QString::fromLatin1(encode(R"({"alg":"HS256","typ":"JWT"})") + '.' + encode(QByteArray::fromStdString(claims.dump()))
                               + ".signature");
}

// A negative `from_now` gives a moment in the past, for a token that has already expired.
// Fractions of a second are cut off.
inline qint64 epochSecondsIn(std::chrono::seconds from_now)
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch() + from_now).count();
}

// A token for `email` in `companyId` that expires `from_now` from now.
inline QString forCompany(const QString &companyId, std::chrono::seconds from_now,
                          const QString &email = QStringLiteral("ann@school.test"))
{
    nlohmann::ordered_json claims = {{"email", email.toStdString()}, {"exp", epochSecondsIn(from_now)}, {"permissions", "TTSM"}};
    // With an empty company the claim is left out altogether, which is not the same as a claim
    // holding an empty string.
    if (!companyId.isEmpty())
        claims["company_id"] = companyId.toStdString();
    return jwt(claims);
}

// A Supabase token answer body.
inline QByteArray tokenAnswer(const QString &accessToken, const QString &refreshToken, qint64 expiresAt)
{
    // `expires_in` is 3600 whatever `expiresAt` says, and neither is compared with the expiry
    // inside the access token. A test that needs them to agree has to pass matching values.
    nlohmann::ordered_json body = {{"access_token", accessToken.toStdString()},
                                   {"token_type", "bearer"},
                                   {"expires_in", 3600},
                                   {"expires_at", expiresAt},
                                   {"refresh_token", refreshToken.toStdString()},
                                   {"user", nlohmann::ordered_json::object()}};
    return QByteArray::fromStdString(body.dump());
}

} // namespace TestTokens
