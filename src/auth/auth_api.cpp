#include "auth_api.h"

#include "api/graphql_client.h"
#include "core/failures.h"
#include "core/server_clock.h"
#include "net/credentials.h"
#include "net/http_exchange.h"

#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcAuth, "qb.auth", QtInfoMsg)

const QString SupabaseAuthApi::companiesDocument
    = QStringLiteral("query TeacherMyCompanies { QuillBay_myCompanies { companyId name roleName isActive } }");
const QString SupabaseAuthApi::setActiveCompanyDocument = QStringLiteral(
    "mutation TeacherSetActiveCompany($companyId: String!) { QuillBay_setActiveCompany(companyId: $companyId) { "
    "companyId } }");

namespace {
// A POST to the auth service with its two standard headers.
Net::HttpRequest authRequest(const AppConfig &config, const QString &pathAndQuery, QByteArray body,
                             std::chrono::milliseconds timeout)
{
    Net::HttpRequest request{.request = QNetworkRequest(config.supabase(pathAndQuery)),
                             .verb = QByteArrayLiteral("POST"),
                             .body = std::move(body),
                             .silence = timeout,
                             .deadline = timeout};
    request.request.setRawHeader("apikey", config.authApiKey.toUtf8());
    request.request.setRawHeader("content-type", "application/json");
    return request;
}

QByteArray utf8Json(const Json::Value &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<QString> firstPresentText(const Json::Value &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json::Value &value = Json::field(object, key);
        if (!value.is_null())
            return Json::textForm(value);
    }
    return std::nullopt;
}
} // namespace

SupabaseAuthApi::SupabaseAuthApi(AppConfig config, QNetworkAccessManager &http, Timeouts timeouts)
    : m_config(std::move(config))
    , m_http(http)
    , m_timeouts(timeouts)
{
}

SupabaseAuthApi::SupabaseAuthApi(AppConfig config, QNetworkAccessManager &http)
    : SupabaseAuthApi(std::move(config), http, Timeouts{})
{
}

QCoro::Task<AuthSession> SupabaseAuthApi::signIn(QString email, QString password)
{
    Json::Value body = Json::Value::object();
    body["email"] = email.trimmed().toStdString();
    body["password"] = password.toStdString();
    co_return co_await tokenRequest(QStringLiteral("password"), std::move(body));
}

QCoro::Task<AuthSession> SupabaseAuthApi::refresh(QString refreshToken)
{
    Json::Value body = Json::Value::object();
    body["refresh_token"] = refreshToken.toStdString();
    co_return co_await tokenRequest(QStringLiteral("refresh_token"), std::move(body));
}

QCoro::Task<AuthSession> SupabaseAuthApi::tokenRequest(QString grantType, Json::Value body)
{
    Net::HttpRequest request
        = authRequest(m_config, QStringLiteral("/auth/v1/token?grant_type=") + grantType, utf8Json(body), m_timeouts.token);
    Net::Answer answer;
    try {
        answer = co_await Net::exchange(m_http, std::move(request));
    } catch (const NetworkException &failure) {
        qCDebug(lcAuth).noquote() << "Auth: token request (" + grantType + ") failed:" << failure.cause();
        throw;
    }
    ServerClock::note(answer.date);
    co_return sessionOf(grantType, answer.status, answer.body);
}

AuthSession SupabaseAuthApi::sessionOf(const QString &grantType, int status, const QByteArray &body)
{
    std::optional<Json::Value> parsed = Json::parseUtf8(body);
    const Json::Value object = parsed && parsed->is_object() ? std::move(*parsed) : Json::Value::object();

    if (status == 200 && Json::field(object, "access_token").is_string())
        return AuthSession::fromSupabase(object);

    if (status < 500) {
        const Json::Value &errorCode = Json::field(object, "error_code");
        const QString code = !errorCode.is_null() ? Json::textForm(errorCode) : Json::asString(Json::field(object, "error"));
        qCDebug(lcAuth).noquote() << "Auth: token request (" + grantType + ") refused: HTTP" << status << "code"
                                  << (code.isEmpty() ? QStringLiteral("none") : code);
        if (grantType == QLatin1String("refresh_token"))
            throw SessionExpiredException();
        if (code == QLatin1String("invalid_credentials") || code == QLatin1String("invalid_grant"))
            throw AuthException(QStringLiteral("Wrong email or password."));
        if (code == QLatin1String("email_not_confirmed"))
            throw AuthException(QStringLiteral("Confirm your email first (see the mail from QuillBay), then sign in."));
        if (code == QLatin1String("over_request_rate_limit") || code == QLatin1String("over_email_send_rate_limit"))
            throw AuthException(QStringLiteral("Too many tries. Wait a minute and try again."));
        if (const auto message = firstPresentText(object, {"msg", "error_description", "message"}))
            throw AuthException(*message);
        throw AuthException(QStringLiteral("Sign-in failed (HTTP %1).").arg(status));
    }

    qCDebug(lcAuth).noquote() << "Auth: token request (" + grantType + ") failed: HTTP" << status;
    throw NetworkException(QStringLiteral("HTTP %1").arg(status));
}

QCoro::Task<> SupabaseAuthApi::signOut(QString accessToken)
{
    Net::HttpRequest request = authRequest(m_config, QStringLiteral("/auth/v1/logout"), QByteArray(), m_timeouts.signOut);
    request.token = Net::fixedToken(std::move(accessToken));
    try {
        const Net::Answer answer = co_await Net::exchange(m_http, std::move(request));
        qCDebug(lcAuth) << "Auth: sign-out answered HTTP" << answer.status;
    } catch (const std::exception &failure) {
        qCDebug(lcAuth) << "Auth: sign-out failed:" << failure.what();
    } catch (...) {
        qCDebug(lcAuth) << "Auth: sign-out failed";
    }
}

QCoro::Task<QList<Company>> SupabaseAuthApi::companies(GraphqlClient &graphql)
{
    const Json::Value data = co_await graphql.query(companiesDocument);
    co_return companiesOf(data);
}

QList<Company> SupabaseAuthApi::companiesOf(const Json::Value &data)
{
    QList<Company> companies;
    const Json::Value &list = Json::field(data, "QuillBay_myCompanies");
    if (!list.is_array())
        return companies;
    for (const auto &element : list) {
        if (!element.is_object())
            continue;
        const Json::Value &active = Json::field(element, "isActive");
        if (active.is_boolean() && !active.get<bool>())
            continue;
        companies.append(Company{
            .companyId = Json::asString(Json::field(element, "companyId")),
            .name = Json::asString(Json::field(element, "name")),
            .roleName = Json::asString(Json::field(element, "roleName")),
        });
    }
    return companies;
}

QCoro::Task<> SupabaseAuthApi::setActiveCompany(GraphqlClient &graphql, QString companyId)
{
    Json::Value variables = Json::Value::object();
    variables["companyId"] = companyId.toStdString();
    co_await graphql.query(setActiveCompanyDocument, std::move(variables));
}
