#pragma once

#include "app_export.h"
#include "graphql_client.h"
#include "live_test_models.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The program's use of the back end for live tests outside a running session.
class QB_APP_EXPORT LiveTestApi
{
public:
    virtual ~LiveTestApi() = default;

    virtual QCoro::Task<QList<LiveTestCard>> liveTests() = 0;
    virtual QCoro::Task<QList<LiveTestSession>> sessions(int take) = 0;
    virtual QCoro::Task<QList<LiveTestBatch>> batches(QString testId) = 0;
    virtual QCoro::Task<LiveTestSession> start(QString testId, std::optional<AutoSettings> autoSettings,
                                               QStringList batchIds = {}, QStringList courseIds = {}, bool wholeCourse = false)
        = 0;
    // The number of students notified; 0 when everyone has joined.
    virtual QCoro::Task<qint64> inviteAgain(QString sessionId) = 0;
    virtual QCoro::Task<LiveTestResult> result(QString sessionId) = 0;
    // The CSV report's bytes, unchanged.
    virtual QCoro::Task<QByteArray> reportCsv(QString sessionId) = 0;
};

// LiveTestApi over the GraphQL client, plus one plain authorised download for the report.
class QB_APP_EXPORT GraphqlLiveTestApi final : public LiveTestApi
{
public:
    // A report download gives up after this long without a byte: a stalled proxy must not
    // leave it pending for ever. A large report on a slow line still comes, however long.
    static constexpr std::chrono::seconds reportSilence{30};

    // The report's request goes under `scope` when one is given.
    GraphqlLiveTestApi(GraphqlClient &graphql, QNetworkAccessManager &http, std::function<QUrl(QString)> reportUri,
                       TokenSource tokenSource, Net::RequestScope *scope = nullptr,
                       std::chrono::milliseconds reportSilenceLimit = reportSilence);

    QCoro::Task<QList<LiveTestCard>> liveTests() override;
    QCoro::Task<QList<LiveTestSession>> sessions(int take) override;
    QCoro::Task<QList<LiveTestBatch>> batches(QString testId) override;
    QCoro::Task<LiveTestSession> start(QString testId, std::optional<AutoSettings> autoSettings, QStringList batchIds = {},
                                       QStringList courseIds = {}, bool wholeCourse = false) override;
    QCoro::Task<qint64> inviteAgain(QString sessionId) override;
    QCoro::Task<LiveTestResult> result(QString sessionId) override;
    QCoro::Task<QByteArray> reportCsv(QString sessionId) override;

    struct Request {
        QString document;
        Json::Value variables;
    };
    // The start mutation assembled from the declarations, arguments and variables.
    static Request startMutation(const QString &testId, const std::optional<AutoSettings> &autoSettings,
                                 const QStringList &batchIds, const QStringList &courseIds, bool wholeCourse);
    // The report download's status mapping: the body for 200, else the failure.
    static QByteArray reportOf(int status, QByteArray body);

private:
    GraphqlClient &m_graphql;
    const Net::RequestPolicy m_http;
    const std::function<QUrl(QString)> m_reportUri;
    const TokenSource m_tokenSource;
    const QPointer<Net::RequestScope> m_scope;
    const std::chrono::milliseconds m_reportSilence;
};
