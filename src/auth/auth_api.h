#pragma once

#include "app_export.h"
#include "auth_session.h"
#include "core/app_config.h"
#include "core/json_coercion.h"
#include "net/request_policy.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <chrono>

class GraphqlClient;
class QNetworkAccessManager;

QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcAuth)

    // A tenant (company; "coaching" on screen) that the account belongs to.
    class QB_APP_EXPORT Company
{
    Q_GADGET
    Q_PROPERTY(QString companyId MEMBER companyId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString roleName MEMBER roleName CONSTANT)

public:
    QString companyId;
    QString name;
    QString roleName;

    friend bool operator==(const Company &, const Company &) = default;
};

// The account operations.
class QB_APP_EXPORT AuthApi
{
public:
    virtual ~AuthApi() = default;

    // Raises NetworkException or AuthException.
    virtual QCoro::Task<AuthSession> signIn(QString email, QString password) = 0;
    // Raises NetworkException or SessionExpiredException.
    virtual QCoro::Task<AuthSession> refresh(QString refreshToken) = 0;
    // Never fails; callers do not wait for it.
    virtual QCoro::Task<> signOut(QString accessToken) = 0;
    // The active companies of the account, in the order of the answer.
    virtual QCoro::Task<QList<Company>> companies(GraphqlClient &graphql) = 0;
    virtual QCoro::Task<> setActiveCompany(GraphqlClient &graphql, QString companyId) = 0;
};

// AuthApi over the hosted auth service's REST interface (Supabase Auth).
class QB_APP_EXPORT SupabaseAuthApi final : public AuthApi
{
public:
    struct Timeouts {
        std::chrono::milliseconds token{30'000};
        std::chrono::milliseconds signOut{10'000};
    };

    SupabaseAuthApi(AppConfig config, QNetworkAccessManager &http, Timeouts timeouts);
    SupabaseAuthApi(AppConfig config, QNetworkAccessManager &http);

    QCoro::Task<AuthSession> signIn(QString email, QString password) override;
    QCoro::Task<AuthSession> refresh(QString refreshToken) override;
    QCoro::Task<> signOut(QString accessToken) override;
    QCoro::Task<QList<Company>> companies(GraphqlClient &graphql) override;
    QCoro::Task<> setActiveCompany(GraphqlClient &graphql, QString companyId) override;

    // Steps 4–7 of the token request: the session of an answer, or the failure it raises.
    static AuthSession sessionOf(const QString &grantType, int status, const QByteArray &body);
    // The companies of a "TeacherMyCompanies" data object.
    static QList<Company> companiesOf(const Json::Value &data);

    static const QString companiesDocument;
    static const QString setActiveCompanyDocument;

private:
    QCoro::Task<AuthSession> tokenRequest(QString grantType, Json::Value body);

    const AppConfig m_config;
    const Net::RequestPolicy m_http;
    const Timeouts m_timeouts;
};
