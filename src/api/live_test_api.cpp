/*
 * Turns each live test call into one request and the answer into records. The GraphQL calls pair a
 * document with a variables object, wait for GraphqlClient::query and read the answer under the
 * root field that the document names. Starting a test assembles its document first, because its
 * arguments vary with the choice of students. The CSV report goes round GraphQL as a plain
 * download whose HTTP status decides between bytes and an exception. No answer is kept between
 * calls; the members are set once, in the constructor.
 */
#include "live_test_api.h"

#include "core/failures.h"
#include "live_test_documents.h"
#include "net/http_exchange.h"

#include <QNetworkRequest>

namespace {
Json::Value stringArray(const QStringList &texts)
{
    // Starting from an array matters for an empty list: it goes out as [], which a [String!]!
    // variable accepts, where null would be refused.
    Json::Value list = Json::Value::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Wraps one variable in an object; startMutation adds its further variables to the result.
Json::Value variablesWith(const char *key, Json::Value value)
{
    Json::Value variables = Json::Value::object();
    variables[key] = std::move(value);
    return variables;
}

// Reads the list under a root field in the server's order. T needs a static fromJson; if that
// throws for one record, the exception ends the whole read and no partial list is returned.
template<typename T>
QList<T> readList(const Json::Value &data, const char *key)
{
    QList<T> records;
    for (const auto &object : Json::asMapList(Json::field(data, key)))
        records.append(T::fromJson(object));
    return records;
}
} // namespace

// The GraphQL client is held by reference and must outlive this object. The scope is held through
// a QPointer, which turns null if the scope is destroyed first.
GraphqlLiveTestApi::GraphqlLiveTestApi(GraphqlClient &graphql, QNetworkAccessManager &http,
                                       std::function<QUrl(QString)> reportUri, TokenSource tokenSource, Net::RequestScope *scope,
                                       std::chrono::milliseconds reportSilenceLimit)
    : m_graphql(graphql)
    , m_http(http)
    , m_reportUri(std::move(reportUri))
    , m_tokenSource(std::move(tokenSource))
    , m_scope(scope)
    , m_reportSilence(reportSilenceLimit)
{
}

QCoro::Task<QList<LiveTestCard>> GraphqlLiveTestApi::liveTests()
{
    // courseId goes out as an explicit null, which the document allows by declaring it String
    // without an exclamation mark.
    const Json::Value data
        = co_await m_graphql.query(QString::fromUtf8(LiveTestDocuments::liveTests), variablesWith("courseId", nullptr));
    co_return readList<LiveTestCard>(data, "QuillBay_tutorLiveTests");
}

QCoro::Task<QList<LiveTestSession>> GraphqlLiveTestApi::sessions(int take)
{
    const Json::Value data
        = co_await m_graphql.query(QString::fromUtf8(LiveTestDocuments::sessions), variablesWith("take", take));
    co_return readList<LiveTestSession>(data, "QuillBay_tutorLiveTestSessions");
}

// The id is taken by value, as in the other coroutines here: a reference could dangle once the
// caller's text is gone while the request is pending.
QCoro::Task<QList<LiveTestBatch>> GraphqlLiveTestApi::batches(QString testId)
{
    const Json::Value data
        = co_await m_graphql.query(QString::fromUtf8(LiveTestDocuments::batches), variablesWith("testId", testId.toStdString()));
    co_return readList<LiveTestBatch>(data, "QuillBay_tutorLiveTestBatches");
}

GraphqlLiveTestApi::Request GraphqlLiveTestApi::startMutation(const QString &testId,
                                                              const std::optional<AutoSettings> &autoSettings,
                                                              const QStringList &batchIds, const QStringList &courseIds,
                                                              bool wholeCourse)
{
    // GraphQL wants each variable declared, used and supplied, so a variable must be added to all
    // three lists together. For the whole course with courseIds [c1], the arguments become
    // "testId: $testId, wholeCourse: true, courseIds: $courseIds".
    QStringList declarations{QStringLiteral("$testId: String!")};
    QStringList arguments{QStringLiteral("testId: $testId")};
    Json::Value variables = variablesWith("testId", testId.toStdString());
    // The two choices exclude each other: batchIds are ignored for a whole course, and courseIds
    // are ignored otherwise. An empty courseIds is left out, but an empty batchIds is still sent
    // as [].
    if (wholeCourse) {
        arguments.append(QStringLiteral("wholeCourse: true"));
        if (!courseIds.isEmpty()) {
            declarations.append(QStringLiteral("$courseIds: [String!]!"));
            arguments.append(QStringLiteral("courseIds: $courseIds"));
            variables["courseIds"] = stringArray(courseIds);
        }
    } else {
        declarations.append(QStringLiteral("$batchIds: [String!]!"));
        arguments.append(QStringLiteral("batchIds: $batchIds"));
        variables["batchIds"] = stringArray(batchIds);
    }
    // Without settings the "auto" argument is absent altogether, not sent as null.
    if (autoSettings) {
        declarations.append(QStringLiteral("$auto: LiveTestAutoInput"));
        arguments.append(QStringLiteral("auto: $auto"));
        variables["auto"] = autoSettings->toJson();
    }
    const QString document = QString::fromUtf8(LiveTestDocuments::startHead)
        + declarations.join(QStringLiteral(", ")) + QString::fromUtf8(LiveTestDocuments::startMiddle)
                            + arguments.join(QStringLiteral(", ")) + QString::fromUtf8(LiveTestDocuments::startFields)
                                             + QString::fromUtf8(LiveTestDocuments::startTail);
    return Request{.document = document, .variables = std::move(variables)};
}

QCoro::Task<LiveTestSession> GraphqlLiveTestApi::start(QString testId, std::optional<AutoSettings> autoSettings,
                                                       QStringList batchIds, QStringList courseIds, bool wholeCourse)
{
    Request request = startMutation(testId, autoSettings, batchIds, courseIds, wholeCourse);
    const Json::Value data = co_await m_graphql.query(request.document, std::move(request.variables));
    // An answer without a session object is read as an empty object, so it does not raise an error
    // at this point.
    co_return LiveTestSession::fromJson(
        Json::asMap(Json::field(data, "QuillBay_tutorStartLiveTest")).value_or(Json::Value::object()));
}

QCoro::Task<qint64> GraphqlLiveTestApi::inviteAgain(QString sessionId)
{
    const Json::Value data = co_await m_graphql.query(QString::fromUtf8(LiveTestDocuments::inviteAgain),
                                                      variablesWith("sessionId", sessionId.toStdString()));
    // This mutation returns a bare number with no selection of fields, so the root field is the
    // value itself.
    co_return Json::asInt(Json::field(data, "QuillBay_tutorInviteLiveTestAgain"));
}

QCoro::Task<LiveTestResult> GraphqlLiveTestApi::result(QString sessionId)
{
    const Json::Value data = co_await m_graphql.query(QString::fromUtf8(LiveTestDocuments::result),
                                                      variablesWith("sessionId", sessionId.toStdString()));
    co_return LiveTestResult::fromJson(
        Json::asMap(Json::field(data, "QuillBay_tutorLiveTestResult")).value_or(Json::Value::object()));
}

QCoro::Task<QByteArray> GraphqlLiveTestApi::reportCsv(QString sessionId)
{
    // A silence limit, no deadline: a report is allowed to be large.
    Net::HttpRequest request{
        .request = QNetworkRequest(m_reportUri(sessionId)), .token = m_tokenSource, .silence = m_reportSilence, .scope = m_scope};
    Net::Answer answer = co_await Net::exchange(m_http, std::move(request), 512LL * 1024 * 1024);
    co_return reportOf(answer.status, std::move(answer.body));
}

QByteArray GraphqlLiveTestApi::reportOf(int status, QByteArray body)
{
    // Only 200 counts as success; even another 2xx status such as 204 ends in an exception. 401
    // has its own type, so callers can tell an ended session from other failures, whose text
    // carries the status, for example "(HTTP 404)".
    if (status == 200)
        return body;
    if (status == 401)
        throw SessionExpiredException();
    throw GraphqlException(QStringLiteral("The report could not be downloaded (HTTP %1).").arg(status));
}
