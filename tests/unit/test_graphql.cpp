/*
 * Runs GraphqlClient and GraphqlLiveTestApi against a local stub server and pins how an answer
 * becomes data or one of three failures: expired session, GraphQL error or network failure.
 * outcome flattens a result or an exception into one string, so a table row can expect either. The
 * first part covers the client itself: mapping, request bytes, time-outs, size limits and the
 * clock. The second part sends the live test operations through such a client and checks both what
 * goes out and how odd answers are read. The server clock is static state shared by the tests, so
 * it is reset before each of them.
 */
#include "api/graphql_client.h"
#include "api/live_test_api.h"
#include "api/live_test_documents.h"
#include "await_task.h"
#include "core/app_config.h"
#include "core/failures.h"
#include "core/server_clock.h"
#include "net/http_exchange.h"
#include "stub_http_server.h"
#include "test_main.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

using J = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {
// Passing nullopt stands for having no session. A coroutine lambda reads its captures through the
// closure object, so the returned TokenSource has to stay alive until the task it started has
// finished.
TokenSource fixedToken(std::optional<QString> token)
{
    return [token]() -> QCoro::Task<std::optional<QString>> { co_return token; };
}

// What a call raised, as "kind|message|code" or "kind|cause"; "data|<json>" on success.
template<typename F>
QString outcome(F &&call)
{
    try {
        // The compact dump has no spaces, and ordered_json keeps members in the order they
        // arrived, so the expected strings can be written exactly.
        return u"data|"_qs + QString::fromStdString(call().dump());
    } catch (const SessionExpiredException &e) {
        // This handler must come before the GraphqlException one. That is the base class, and in
        // the other order an expired session would be reported as "graphql|".
        return u"expired|"_qs + e.message() + u"|"_qs + e.code().value_or(u"none"_qs);
    } catch (const GraphqlException &e) {
        return u"graphql|"_qs + e.message() + u"|"_qs + e.code().value_or(u"none"_qs);
    } catch (const NetworkException &e) {
        // cause() is the bare reason, without the "Network error: " that text() puts in front. Any
        // other exception type passes through and fails the test.
        return u"network|"_qs + e.cause();
    }
}

// Listening on port 0 lets the system pick a free port. Closing the socket again leaves a number
// at which nothing answers, so a connection is refused at once.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class TestGraphql : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_http;

    // (moc cannot read a literal with a suffix in a default argument, hence the overloads)
    std::unique_ptr<GraphqlClient> clientFor(StubHttpServer &server, std::optional<QString> token,
                                             std::chrono::milliseconds timeout)
    {
        return std::make_unique<GraphqlClient>(server.url(u"/graphql"_qs), m_http, fixedToken(token), timeout);
    }
    // The short two-second limit keeps a hanging request from holding the test for the client's
    // default of 30 seconds.
    std::unique_ptr<GraphqlClient> clientFor(StubHttpServer &server)
    {
        return clientFor(server, u"tok-1"_qs, std::chrono::seconds(2));
    }
    std::unique_ptr<GraphqlClient> clientFor(StubHttpServer &server, std::optional<QString> token)
    {
        return clientFor(server, token, std::chrono::seconds(2));
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. Without it an offset learned from one
    // answer's date header would still be there in reportCsv, which expects zero.
    void init() { ServerClock::resetForTesting(); }

    // The rows fix an order of decisions. Status 401 comes first, then the body must be a JSON
    // object, then a non-empty errors list wins, and then data must be an object. What fails these
    // steps is a network failure that names the status.
    void answerMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("1 data object") << 200 << QByteArray(R"({"data":{"a":1}})") << uR"(data|{"a":1})"_qs;
        QTest::newRow("2 error wins over data, message trimmed")
            << 200 << QByteArray(R"({"errors":[{"message":"  Boom  "}],"data":{"a":1}})") << u"graphql|Boom|none"_qs;
        // An empty message is replaced by the general text, but the code that came with it is
        // still passed on.
        QTest::newRow("3 empty message with code")
            << 200 << QByteArray(R"({"errors":[{"message":"","extensions":{"code":"BAD"}}]})")
            << u"graphql|Something went wrong.|BAD"_qs;
        QTest::newRow("4 blank message") << 200 << QByteArray(R"({"errors":[{"message":"   "}]})")
                                         << u"graphql|Something went wrong.|none"_qs;
        // The auth code selects the exception type, and with no message in the answer that type's
        // own default text is used instead of the general one.
        QTest::newRow("5 auth code without message")
            << 200 << QByteArray(R"({"errors":[{"extensions":{"code":"AUTH_NOT_AUTHENTICATED"}}]})")
            << u"expired|Your sign-in has expired.|AUTH_NOT_AUTHENTICATED"_qs;
        QTest::newRow("6 auth code with message")
            << 200 << QByteArray(R"({"errors":[{"message":" jwt expired ","extensions":{"code":"AUTH_NOT_AUTHENTICATED"}}]})")
            << u"expired|jwt expired|AUTH_NOT_AUTHENTICATED"_qs;
        // The auth code sits in the second error and is ignored, so this is not reported as an
        // expired session.
        QTest::newRow("7 only the first error counts")
            << 200
            << QByteArray(
                   R"({"errors":[{"message":"first"},{"message":"second","extensions":{"code":"AUTH_NOT_AUTHENTICATED"}}]})")
            << u"graphql|first|none"_qs;
        QTest::newRow("8 500 with HTML") << 500 << QByteArray("<html><body>Oops</body></html>") << u"network|HTTP 500"_qs;
        // Apart from 401, the status does not matter once the body holds a data object.
        QTest::newRow("9 500 with data") << 500 << QByteArray(R"({"data":{"a":1}})") << uR"(data|{"a":1})"_qs;
        QTest::newRow("10 empty errors list") << 200 << QByteArray(R"({"errors":[],"data":{"a":2}})") << uR"(data|{"a":2})"_qs;
        // The suffix "no data" tells an object without usable data from a body that is no JSON
        // object at all; the latter gives just "HTTP 200", as in row 15.
        QTest::newRow("11 data a list") << 200 << QByteArray(R"({"data":[]})") << u"network|HTTP 200: no data"_qs;
        QTest::newRow("12 data null") << 200 << QByteArray(R"({"data":null})") << u"network|HTTP 200: no data"_qs;
        QTest::newRow("13 no data") << 502 << QByteArray(R"({})") << u"network|HTTP 502: no data"_qs;
        QTest::newRow("14 401 whatever the body")
            << 401 << QByteArray(R"({"data":{"a":1}})") << u"expired|Your sign-in has expired.|AUTH_NOT_AUTHENTICATED"_qs;
        QTest::newRow("15 body a list") << 200 << QByteArray("[1,2]") << u"network|HTTP 200"_qs;
        // The bytes FF and FE can't occur in UTF-8. An ordinary literal is used because a raw one
        // would not translate the hex escapes.
        QTest::newRow("16 body not UTF-8") << 200 << QByteArray("{\"data\":{\"a\":\"\xff\xfe\"}}") << u"network|HTTP 200"_qs;
        QTest::newRow("17 body empty") << 200 << QByteArray() << u"network|HTTP 200"_qs;
        QTest::newRow("18 body not JSON") << 200 << QByteArray("data: yes") << u"network|HTTP 200"_qs;
        // The server's own explanation is worth more than the bare status, so the error list is
        // read on a 400 too.
        QTest::newRow("19 400 with a GraphQL error")
            << 400 << QByteArray("{\"errors\":[{\"message\":\"Cannot query field \\\"x\\\" on type \\\"Query\\\".\"}]}")
            << u"graphql|Cannot query field \"x\" on type \"Query\".|none"_qs;
        // The first entry exists but is no object, so it still counts as an error and gets the
        // general text.
        QTest::newRow("20 first error not an object")
            << 200 << QByteArray(R"({"errors":[5],"data":{}})") << u"graphql|Something went wrong.|none"_qs;
        // A message or code of the wrong JSON type is treated as absent and does not make the
        // parsing throw.
        QTest::newRow("21 message and code mistyped")
            << 200 << QByteArray(R"({"errors":[{"message":5,"extensions":{"code":7}}]})")
            << u"graphql|Something went wrong.|none"_qs;
        // An errors member that is not a list is ignored, and the data beside it is used.
        QTest::newRow("22 errors not a list") << 200 << QByteArray(R"({"errors":"x","data":{"a":3}})") << uR"(data|{"a":3})"_qs;
        // 100000 opening brackets must end in an ordinary failure, without exhausting the stack.
        QTest::newRow("23 deep nesting") << 200 << QByteArray(100000, '[') << u"network|HTTP 200"_qs;
        QTest::newRow("24 text") << 200 << QByteArray(R"("data")") << u"network|HTTP 200"_qs;
    }
    void answerMapping()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        StubHttpServer server;
        server.enqueue(Answer::json(status, body));
        auto client = clientFor(server);
        QCOMPARE(outcome([&] { return awaitTask(client->query(u"{ a }"_qs)); }), expected);
        // The same mapping without the network.
        QCOMPARE(outcome([&] { return GraphqlClient::dataOf(status, body); }), expected);
    }

    void requestShape()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, R"({"data":{}})"));
        auto client = clientFor(server);
        // A braced list of pairs whose first parts are strings becomes a JSON object, here
        // {"x":7}.
        awaitTask(client->query(u"query Q($x: Int) { a(x: $x) }"_qs, J{{"x", 7}}));
        QCOMPARE(server.requestCount(), 1);
        const auto &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/graphql"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        // The comparison is byte for byte, so it also fixes the member order: query first, then
        // variables.
        QCOMPARE(request.body, QByteArray(R"({"query":"query Q($x: Int) { a(x: $x) }","variables":{"x":7}})"));
    }

    void defaultVariablesAreAnEmptyObject()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, R"({"data":{}})"));
        auto client = clientFor(server);
        awaitTask(client->query(u"{ a }"_qs));
        // With no variables given, an empty object is sent, neither null nor a missing member.
        QCOMPARE(server.requests().first().body, QByteArray(R"({"query":"{ a }","variables":{}})"));
    }

    void withoutSessionNoAuthorizationHeader()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, R"({"data":{}})"));
        auto client = clientFor(server, std::nullopt);
        awaitTask(client->query(u"{ a }"_qs));
        // Without a token the header is left out altogether, which differs from sending "Bearer "
        // with nothing after it.
        QVERIFY(!server.requests().first().hasHeader("authorization"));
    }

    void tokenSourceFailureReachesCallerBeforeAnyRequest()
    {
        StubHttpServer server;
        GraphqlClient client(server.url(u"/graphql"_qs), m_http, []() -> QCoro::Task<std::optional<QString>> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // Without it the exception would leave the call itself and not travel through the
            // awaited task.
            throw NetworkException(u"HTTP 503"_qs);
            co_return std::nullopt;
        });
        QCOMPARE(outcome([&] { return awaitTask(client.query(u"{ a }"_qs)); }), u"network|HTTP 503"_qs);
        // The token is fetched first, so its failure must leave the server without a single
        // request.
        QCOMPARE(server.requestCount(), 0);
    }

    void serverThatNeverAnswersTimesOut()
    {
        StubHttpServer server;
        server.enqueue(Answer::neverAnswer());
        auto client = clientFor(server, u"t"_qs, 300ms);
        QElapsedTimer timer;
        timer.start();
        // The exception is caught by hand here because outcome does not show whether a network
        // failure was a time-out.
        try {
            awaitTask(client->query(u"{ a }"_qs));
            QFAIL("no failure");
        } catch (const NetworkException &e) {
            QVERIFY(e.isTimeout());
        }
        // The bound lies far above the 300 ms limit and far below the 30-second default, so it
        // tells a used time-out from an ignored one even on a slow machine.
        QVERIFY2(timer.elapsed() < 5000, "the caller was kept waiting");
        QCOMPARE(GraphqlClient(QUrl(), m_http, {}).timeout(), 30000ms);
    }

    void serverThatTricklesIsCutOffAtTheDeadline()
    {
        StubHttpServer server;
        // Bytes keep arriving at short intervals, so a limit on silence alone would not trip. The
        // 400 ms has to cover the whole exchange.
        server.enqueue(Answer::json(200, QByteArray("{\"data\":{\"x\":\"") + QByteArray(200, 'a') + QByteArray("\"}}"))
                           .trickled(std::chrono::milliseconds(50)));
        auto client = clientFor(server, u"t"_qs, std::chrono::milliseconds(400));
        QElapsedTimer timer;
        timer.start();
        try {
            awaitTask(client->query(u"{ a }"_qs));
            QFAIL("no failure");
        } catch (const NetworkException &e) {
            QVERIFY(e.isTimeout());
        }
        QVERIFY2(timer.elapsed() < 3000, "the caller was kept waiting");
    }

    void slowAnswerWithinTheTimeOutArrives()
    {
        StubHttpServer server;
        // The counterpart of the time-out tests: 150 ms of delay against a limit of two seconds
        // must do no harm.
        server.enqueue(Answer::json(200, R"({"data":{"late":true}})").after(150ms));
        auto client = clientFor(server, u"t"_qs, 2s);
        QCOMPARE(QString::fromStdString(awaitTask(client->query(u"{ a }"_qs)).dump()), uR"({"late":true})"_qs);
    }

    void noServerIsANetworkFailure()
    {
        GraphqlClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/graphql").arg(closedPort())), m_http, {});
        try {
            awaitTask(client.query(u"{ a }"_qs));
            QFAIL("no failure");
        } catch (const NetworkException &e) {
            // A refused connection is classed as Client, which keeps it apart from a time-out.
            QCOMPARE(e.causeKind(), NetworkException::CauseKind::Client);
        }
    }

    void droppedConnectionIsANetworkFailure()
    {
        StubHttpServer server;
        server.enqueue(Answer::dropConnection());
        auto client = clientFor(server);
        // Just the prefix is compared; the wording of the cause is left open.
        QVERIFY(outcome([&] { return awaitTask(client->query(u"{ a }"_qs)); }).startsWith(u"network|"_qs));
    }

    void bodyOverTheLimitIsANetworkFailure()
    {
        StubHttpServer server;
        // The body is 300017 bytes long, 300000 letters and 17 bytes of JSON around them, against
        // the limit of 100000 passed below.
        server.enqueue(Answer::json(200, QByteArray(R"({"data":{"x":")") + QByteArray(300'000, 'a') + QByteArray(R"("}})")));
        // The exchange is called directly so that the test can choose the size limit. Both time
        // limits are set, and the check for Client below makes sure it was not one of them that
        // ended the request.
        Net::HttpRequest request{
            .request = QNetworkRequest(server.url(u"/graphql"_qs)), .verb = "POST", .body = "{}", .silence = 2s, .deadline = 2s};
        try {
            awaitTask(Net::exchange(Net::RequestPolicy(m_http), std::move(request), 100'000));
            QFAIL("no failure");
        } catch (const NetworkException &e) {
            QCOMPARE(e.causeKind(), NetworkException::CauseKind::Client);
        }
    }

    void largeBodyWithinTheLimitIsRead()
    {
        StubHttpServer server;
        // This guards the other side: the client's own limit must leave room for an answer of
        // about 4 MB.
        server.enqueue(Answer::json(200, QByteArray(R"({"data":{"x":")") + QByteArray(4'000'000, 'a') + QByteArray(R"("}})")));
        auto client = clientFor(server);
        // get_ref reads the string without copying it and throws if the value has another type.
        // The cast gives both sides of the comparison the same type.
        QCOMPARE(awaitTask(client->query(u"{ x }"_qs))["x"].get_ref<const std::string &>().size(), size_t(4'000'000));
    }

    void dateHeaderFeedsTheServerClock()
    {
        StubHttpServer server;
        // Status 500 and an unreadable body are chosen on purpose for the check: the date header
        // must be used even when the call itself fails.
        server.enqueue(Answer::json(500, "<html>").withHeader("date", "Sun, 06 Nov 1994 08:49:37 GMT"));
        auto client = clientFor(server);
        // The returned string is dropped; outcome serves here to absorb the expected network
        // failure.
        outcome([&] { return awaitTask(client->query(u"{ a }"_qs)); });
        // The server's clock is about 30 years behind ours.
        QVERIFY(ServerClock::offsetUs() < -900'000'000'000'000LL);
    }

    // --- the live test API over the client ---

    void liveTestOperationsSendTheirDocuments()
    {
        StubHttpServer server;
        // The handler chooses its answer by how the query text begins, so a renamed operation
        // falls through to the 400 at the end. That body holds no data, and the call then fails.
        server.setHandler([](const StubHttpServer::Request &request) {
            const J body = J::parse(request.body.toStdString());
            const std::string query = body["query"];
            // The null between the two tests is skipped when the list is read, which is why two
            // entries are expected below and t2 is at index 1.
            if (query.starts_with("query TeacherLiveTests("))
                return Answer::json(200,
                                    R"({"data":{"QuillBay_tutorLiveTests":[{"id":"t1","title":"Cells"},null,{"id":"t2"}]}})");
            // s2 is listed before s1 on purpose: the order of the server has to be kept, not
            // sorted.
            if (query.starts_with("query TeacherLiveTestSessions("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorLiveTestSessions":[{"id":"s2"},{"id":"s1"}]}})");
            // The count comes as the text "30" and must still be read as the number 30.
            if (query.starts_with("query TeacherLiveTestBatches("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorLiveTestBatches":[{"batchId":"b1","studentCount":"30"}]}})");
            if (query.starts_with("query TeacherLiveTestResult("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorLiveTestResult":null}})");
            if (query.starts_with("mutation TeacherInviteLiveTestAgain("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorInviteLiveTestAgain":"5"}})");
            if (query.starts_with("mutation TeacherStartLiveTest("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorStartLiveTest":{"id":"s9","status":"LOBBY"}}})");
            return Answer::json(400, "{}");
        });
        auto client = clientFor(server);
        AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = {}, .authApiKey = {}};
        GraphqlLiveTestApi api(
            *client, m_http, [config](QString id) { return config.reportUri(id); }, fixedToken(u"tok-1"_qs));

        const auto tests = awaitTask(api.liveTests());
        QCOMPARE(tests.size(), 2);
        QCOMPARE(tests.at(1).id, u"t2"_qs);
        const auto sessions = awaitTask(api.sessions(100));
        QCOMPARE(sessions.at(0).id, u"s2"_qs);
        const auto batches = awaitTask(api.batches(u"t1"_qs));
        QCOMPARE(batches.at(0).studentCount, 30);
        const auto result = awaitTask(api.result(u"s1"_qs));
        // A null result is read as an empty one, with no rows and no awards, and is not treated as
        // a failure.
        QVERIFY(result.leaderboard.isEmpty() && result.questions.isEmpty() && !result.awards.fastest && !result.awards.streak);
        QCOMPARE(awaitTask(api.inviteAgain(u"s1"_qs)), 5);
        const auto started = awaitTask(api.start(u"t1"_qs, std::nullopt, {u"b1"_qs, u"b2"_qs}));
        QCOMPARE(started.id, u"s9"_qs);
        QCOMPARE(started.status, SessionStatus::Lobby);

        // Each call above was awaited before the next began, so index i is the i-th call. Parsing
        // and dumping again still compares the member order.
        const auto sent = [&](int i) { return J::parse(server.requests().at(i).body.toStdString()); };
        // Six calls and six requests: nothing is repeated or fetched on the side.
        QCOMPARE(server.requestCount(), 6);
        // An unset course is sent as an explicit null and not left out.
        QCOMPARE(
            QString::fromStdString(sent(0).dump()),
            QString::fromStdString(J{{"query", LiveTestDocuments::liveTests}, {"variables", {{"courseId", nullptr}}}}.dump()));
        QCOMPARE(QString::fromStdString(sent(1).dump()),
                 QString::fromStdString(J{{"query", LiveTestDocuments::sessions}, {"variables", {{"take", 100}}}}.dump()));
        QCOMPARE(QString::fromStdString(sent(2).dump()),
                 QString::fromStdString(J{{"query", LiveTestDocuments::batches}, {"variables", {{"testId", "t1"}}}}.dump()));
        QCOMPARE(QString::fromStdString(sent(3).dump()),
                 QString::fromStdString(J{{"query", LiveTestDocuments::result}, {"variables", {{"sessionId", "s1"}}}}.dump()));
        QCOMPARE(
            QString::fromStdString(sent(4).dump()),
            QString::fromStdString(J{{"query", LiveTestDocuments::inviteAgain}, {"variables", {{"sessionId", "s1"}}}}.dump()));
        // Here the unset second argument of start leaves no member behind, unlike courseId above.
        QCOMPARE(QString::fromStdString(sent(5)["variables"].dump()), uR"({"testId":"t1","batchIds":["b1","b2"]})"_qs);
    }

    void inviteAgain_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        // The LL suffix gives the literals the type of the qint64 column, which Qt Test insists
        // on.
        QTest::newRow("number") << QByteArray("3") << 3LL;
        QTest::newRow("text") << QByteArray("\"12\"") << 12LL;
        QTest::newRow("null") << QByteArray("null") << 0LL;
        // A fraction is rounded, not cut off: 2.5 becomes 3.
        QTest::newRow("real") << QByteArray("2.5") << 3LL;
    }
    void inviteAgain()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        StubHttpServer server;
        // The row's bytes are placed into the JSON unquoted, so the row itself decides the type: 3
        // is a number, while "12" brings its own quotes.
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_tutorInviteLiveTestAgain":)" + value + "}}"));
        auto client = clientFor(server);
        GraphqlLiveTestApi api(
            *client, m_http, [](QString) { return QUrl(); }, fixedToken(std::nullopt));
        QCOMPARE(awaitTask(api.inviteAgain(u"s"_qs)), expected);
    }

    void malformedSubjectFailsTheWholeList()
    {
        StubHttpServer server;
        // The first entry is good, but the numeric subjectTitle in the second makes the whole call
        // throw. A null entry is merely skipped, as liveTestOperationsSendTheirDocuments shows.
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_tutorLiveTests":[{"id":"a"},{"id":"b","subjectTitle":7}]}})"));
        auto client = clientFor(server);
        GraphqlLiveTestApi api(
            *client, m_http, [](QString) { return QUrl(); }, fixedToken(std::nullopt));
        QVERIFY_THROWS_EXCEPTION(GraphqlException, awaitTask(api.liveTests()));
    }

    void listAnswersOfTheWrongShapeAreEmpty()
    {
        StubHttpServer server;
        // The two answers are used up in the order of the calls below: an object where a list
        // belongs, then data without the field asked for.
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_tutorLiveTests":{"id":"a"}}})"));
        server.enqueue(Answer::json(200, R"({"data":{}})"));
        auto client = clientFor(server);
        GraphqlLiveTestApi api(
            *client, m_http, [](QString) { return QUrl(); }, fixedToken(std::nullopt));
        QVERIFY(awaitTask(api.liveTests()).isEmpty());
        // The missing field gives a session with an empty id and no exception, so a caller has to
        // check the id.
        QVERIFY(awaitTask(api.start(u"t"_qs, std::nullopt)).id.isEmpty());
    }

    void reportCsv_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200") << 200 << u"bytes"_qs;
        QTest::newRow("401") << 401 << u"expired|Your sign-in has expired.|AUTH_NOT_AUTHENTICATED"_qs;
        QTest::newRow("404") << 404 << u"graphql|The report could not be downloaded (HTTP 404).|none"_qs;
        // A failed report becomes a GraphqlException with its own wording, while a query answered
        // with 500 and an unreadable body is a network failure.
        QTest::newRow("500") << 500 << u"graphql|The report could not be downloaded (HTTP 500).|none"_qs;
    }
    void reportCsv()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        StubHttpServer server;
        // The explicit length is needed because the data contains a zero byte, at which a length
        // taken from the literal would stop. The byte FF shows that the content is passed on raw
        // and not decoded as text.
        const QByteArray csv("rank,name\n1,Zo\xc3\xab\n\x00\xff", 20);
        // The header is the one that moves the clock in dateHeaderFeedsTheServerClock, so the zero
        // offset checked at the end has something to prove.
        server.enqueue(Answer::text(status, csv, "text/csv").withHeader("date", "Sun, 06 Nov 1994 08:49:37 GMT"));
        auto client = clientFor(server);
        // The base address ends in a slash here, and the expected target below still has no double
        // slash.
        AppConfig config{.backendBaseUrl = server.origin() + u"/"_qs, .authBaseUrl = {}, .authApiKey = {}};
        GraphqlLiveTestApi api(
            *client, m_http, [config](QString id) { return config.reportUri(id); }, fixedToken(u"tok-9"_qs));
        QString got;
        try {
            // The id holds a space and a slash; they must arrive as %20 and %2F, or the slash
            // would split the id into two path segments.
            const QByteArray bytes = awaitTask(api.reportCsv(u"a b/c"_qs));
            QCOMPARE(bytes, csv);
            got = u"bytes"_qs;
        } catch (const SessionExpiredException &e) {
            got = u"expired|"_qs + e.message() + u"|"_qs + e.code().value_or(u"none"_qs);
        } catch (const GraphqlException &e) {
            got = u"graphql|"_qs + e.message() + u"|"_qs + e.code().value_or(u"none"_qs);
        }
        QCOMPARE(got, expected);
        const auto &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, QByteArray("/study/v1/live-tests/a%20b%2Fc/report.csv"));
        // The client was built with tok-1, so tok-9 shows that the report takes its token from the
        // source given to the API object.
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-9"));
        // The report does not feed the server clock.
        QCOMPARE(ServerClock::offsetUs(), 0);
    }
};

QB_TEST_GUILESS_MAIN(TestGraphql)
#include "test_graphql.moc"
