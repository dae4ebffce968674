#include "auth_session.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

using Json::asString;
using Json::field;

std::int64_t epochUsNow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
constexpr std::int64_t usPerSecond = 1'000'000;
// Keep expiries within what QDateTime and 64-bit microseconds both hold.
constexpr double maxEpochSeconds = 9e12;

std::optional<std::int64_t> secondsToUs(const Json::Value &value)
{
    if (!value.is_number())
        return std::nullopt;
    const double seconds = std::trunc(value.get<double>());
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const std::int64_t whole = Json::asInt(value);
        if (whole > std::int64_t(maxEpochSeconds) || whole < -std::int64_t(maxEpochSeconds))
            return std::nullopt;
        return whole * usPerSecond;
    }
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxEpochSeconds)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds) * usPerSecond;
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::optional<QString> nonBlankTrimmed(const Json::Value &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = asString(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

AuthSession AuthSession::fromSupabase(const Json::Value &object)
{
    // A server clock ahead of ours would make an absolute expiry look later than it is, and
    // the token be sent after the server has stopped taking it.
    std::optional<std::int64_t> expiresAtUs = secondsToUs(field(object, "expires_at"));
    if (const std::optional<std::int64_t> lifetimeUs = secondsToUs(field(object, "expires_in")); lifetimeUs && *lifetimeUs > 0)
        expiresAtUs = epochUsNow() + *lifetimeUs;
    return fromTokens(asString(field(object, "access_token")), asString(field(object, "refresh_token")), expiresAtUs);
}

AuthSession AuthSession::fromTokens(QString accessToken, QString refreshToken, std::optional<std::int64_t> expiresAtUs)
{
    AuthSession session;
    session.m_accessToken = std::move(accessToken);
    session.m_refreshToken = std::move(refreshToken);
    session.m_claims = decodeJwtClaims(session.m_accessToken);
    if (!expiresAtUs)
        expiresAtUs = secondsToUs(field(session.m_claims, "exp"));
    session.m_expiresAtUs = expiresAtUs ? *expiresAtUs : epochUsNow() + 3600 * usPerSecond;
    return session;
}

AuthSession AuthSession::fromJson(const Json::Value &object)
{
    const Json::Value &access = field(object, "accessToken");
    const Json::Value &refresh = field(object, "refreshToken");
    const Json::Value &expires = field(object, "expiresAt");
    if (!access.is_string() || !refresh.is_string())
        throw std::invalid_argument("a stored token is not a text");
    if (!expires.is_null() && !expires.is_string())
        throw std::invalid_argument("the stored expiry is not a text");
    std::optional<std::int64_t> expiresAtUs;
    if (expires.is_string())
        expiresAtUs = Json::parseIso8601Us(asString(expires));
    return fromTokens(asString(access), asString(refresh), expiresAtUs);
}

Json::Value AuthSession::toJson() const
{
    Json::Value object = Json::Value::object();
    object["accessToken"] = m_accessToken.toStdString();
    object["refreshToken"] = m_refreshToken.toStdString();
    object["expiresAt"] = expiresAtText(m_expiresAtUs).toStdString();
    return object;
}

QString AuthSession::expiresAtText(std::int64_t epochUs)
{
    const std::int64_t ms = floorDiv(epochUs, 1000);
    const std::int64_t micros = epochUs - ms * 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text;
}

Json::Value AuthSession::decodeJwtClaims(const QString &token)
{
    const QStringList pieces = token.split(QLatin1Char('.'));
    if (pieces.size() < 2)
        return Json::Value::object();
    QByteArray piece = pieces.at(1).toLatin1();
    if (pieces.at(1).size() != piece.size())
        return Json::Value::object();
    piece.replace('-', '+').replace('_', '/');
    // Missing padding is added; a piece of 4n+1 characters cannot be base64.
    while (piece.size() % 4 != 0)
        piece.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(piece, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Json::Value::object();
    const auto parsed = Json::parseUtf8(*decoded);
    if (!parsed || !parsed->is_object())
        return Json::Value::object();
    return *parsed;
}

QDateTime AuthSession::expiresAt() const
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_expiresAtUs, 1000), Qt::LocalTime);
}

QString AuthSession::email() const
{
    return asString(field(m_claims, "email"));
}

QString AuthSession::displayName() const
{
    const Json::Value &metadata = field(m_claims, "user_metadata");
    for (const Json::Value *candidate :
         {&field(m_claims, "name"), &field(m_claims, "full_name"), &field(metadata, "full_name"), &field(metadata, "name")}) {
        if (auto name = nonBlankTrimmed(*candidate))
            return *name;
    }
    const QString mail = email();
    const qsizetype at = mail.indexOf(QLatin1Char('@'));
    if (at > 0)
        return mail.left(at);
    return mail;
}

std::optional<QString> AuthSession::companyId() const
{
    const Json::Value &company = field(m_claims, "company_id");
    if (company.is_string() && !company.get_ref<const std::string &>().empty())
        return asString(company);
    return std::nullopt;
}

QStringList AuthSession::permissions() const
{
    QStringList codes;
    const Json::Value &claim = field(m_claims, "permissions");
    if (claim.is_array()) {
        for (const auto &element : claim)
            codes.append(Json::textForm(element));
    } else if (claim.is_string()) {
        static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
        codes = asString(claim).split(separators, Qt::SkipEmptyParts);
    }
    codes.removeDuplicates();
    return codes;
}

bool AuthSession::canRunLiveTests() const
{
    const QStringList codes = permissions();
    return codes.contains(QLatin1String("*")) || codes.contains(QLatin1String("TTSM")) || codes.contains(QLatin1String("TLVH"));
}

bool AuthSession::expiresWithin(std::chrono::milliseconds margin) const
{
    const std::int64_t marginUs = std::chrono::duration_cast<std::chrono::microseconds>(margin).count();
    return epochUsNow() + marginUs > m_expiresAtUs;
}
