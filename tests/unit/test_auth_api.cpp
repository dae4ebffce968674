#include "api/graphql_client.h"
#include "auth/auth_api.h"
#include "auth/session_controller.h"
#include "await_task.h"
#include "core/failures.h"
#include "core/server_clock.h"
#include "memory_key_value_store.h"
#include "store/store_keys.h"
#include "stub_http_server.h"
#include "test_main.h"
#include "test_tokens.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

using J = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {
const QString apiKey = u"sb_publishable_test_key_000000000000000000000"_qs;

QString outcome(const std::function<AuthSession()> &call)
{
    try {
        return u"ok|"_qs + call().refreshToken();
    } catch (const SessionExpiredException &e) {
        return u"expired|"_qs + e.message();
    } catch (const AuthException &e) {
        return u"auth|"_qs + e.message();
    } catch (const NetworkException &e) {
        return u"network|"_qs + e.cause();
    }
}

// A credential store that takes its time (a busy D-Bus, an unlock prompt hidden behind the
// full-screen panel): each write lands `delay` after it began. It notes what it wrote, in
// order; a write may be set to fail.
class SlowStore final : public KeyValueStore
{
public:
    explicit SlowStore(std::chrono::milliseconds delay)
        : m_delay(delay)
    {
    }

    QMap<QString, QString> values;
    QStringList written; // each value, or "(deleted)"
    int writing = 0;
    int mostAtOnce = 0;
    bool failNext = false;

    QCoro::Task<std::optional<QString>> read(QString key) override { co_return values.value(key); }
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override
    {
        mostAtOnce = std::max(mostAtOnce, ++writing);
        co_await QCoro::sleepFor(m_delay);
        --writing;
        if (std::exchange(failNext, false))
            throw std::runtime_error("The collection is locked");
        written << value.value_or(u"(deleted)"_qs);
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
        co_return true;
    }

private:
    const std::chrono::milliseconds m_delay;
};

// Captures every log line, to check that no secret reaches one.
QStringList logLines;
QtMessageHandler previousHandler = nullptr;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logLines.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

class TestAuthApi : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_http;

    AppConfig configFor(const StubHttpServer &server) const
    {
        return AppConfig{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin() + u"/"_qs, .authApiKey = apiKey};
    }

    // A server that answers refresh grants with a new token pair ("r1" → "r2" → …).
    static void serveRefreshes(StubHttpServer &server, const QString &companyId, std::chrono::milliseconds delay = 0ms)
    {
        auto counter = std::make_shared<int>(1);
        server.setHandler([counter, companyId, delay](const StubHttpServer::Request &request) {
            if (request.path() == "/auth/v1/logout")
                return Answer::json(204, "");
            ++*counter;
            const QString access = TestTokens::forCompany(companyId, 3600s);
            return Answer::json(
                       200,
                       TestTokens::tokenAnswer(access, u"r"_qs + QString::number(*counter), TestTokens::epochSecondsIn(3600s)))
                .after(delay);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(u"qb.*.debug=true"_qs);
        previousHandler = qInstallMessageHandler(captureLog);
    }
    void init() { ServerClock::resetForTesting(); }
    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        for (const QString &line : std::as_const(logLines)) {
            QVERIFY2(!line.contains(u"secret-password"_qs), qPrintable(line));
            QVERIFY2(!line.contains(u"eyJ"_qs), qPrintable(line)); // any JWT
            QVERIFY2(!line.contains(u"refresh-secret"_qs), qPrintable(line));
        }
    }

    void tokenAnswers_data()
    {
        QTest::addColumn<QString>("grant");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray ok = TestTokens::tokenAnswer(TestTokens::forCompany(u"c1"_qs, 3600s), u"r-new"_qs, 1900000000);
        QTest::newRow("signed in") << u"password"_qs << 200 << ok << u"ok|r-new"_qs;
        QTest::newRow("refreshed") << u"refresh_token"_qs << 200 << ok << u"ok|r-new"_qs;
        QTest::newRow("invalid_credentials")
            << u"password"_qs << 400
            << QByteArray(R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})")
            << u"auth|Wrong email or password."_qs;
        QTest::newRow("older invalid_grant")
            << u"password"_qs << 400 << QByteArray(R"({"error":"invalid_grant","error_description":"Invalid login credentials"})")
            << u"auth|Wrong email or password."_qs;
        QTest::newRow("error_code null falls to error")
            << u"password"_qs << 400 << QByteArray(R"({"error_code":null,"error":"invalid_grant"})")
            << u"auth|Wrong email or password."_qs;
        QTest::newRow("email_not_confirmed") << u"password"_qs << 400 << QByteArray(R"({"error_code":"email_not_confirmed"})")
                                             << u"auth|Confirm your email first (see the mail from QuillBay), then sign in."_qs;
        QTest::newRow("over_request_rate_limit")
            << u"password"_qs << 429 << QByteArray(R"({"error_code":"over_request_rate_limit"})")
            << u"auth|Too many tries. Wait a minute and try again."_qs;
        QTest::newRow("over_email_send_rate_limit")
            << u"password"_qs << 429 << QByteArray(R"({"error_code":"over_email_send_rate_limit","msg":"x"})")
            << u"auth|Too many tries. Wait a minute and try again."_qs;
        QTest::newRow("other code, msg") << u"password"_qs << 422
                                         << QByteArray(R"({"error_code":"validation_failed","msg":"Email is invalid"})")
                                         << u"auth|Email is invalid"_qs;
        QTest::newRow("only msg") << u"password"_qs << 422 << QByteArray(R"({"msg":"Signups not allowed"})")
                                  << u"auth|Signups not allowed"_qs;
        QTest::newRow("error_description before message")
            << u"password"_qs << 400 << QByteArray(R"({"error":"x","message":"m","error_description":"d"})") << u"auth|d"_qs;
        QTest::newRow("message last") << u"password"_qs << 401 << QByteArray(R"({"message":"No API key found in request"})")
                                      << u"auth|No API key found in request"_qs;
        QTest::newRow("numeric msg text form") << u"password"_qs << 400 << QByteArray(R"({"msg":42})") << u"auth|42"_qs;
        QTest::newRow("user_banned uses msg")
            << u"password"_qs << 400 << QByteArray(R"({"error_code":"user_banned","msg":"User is banned"})")
            << u"auth|User is banned"_qs;
        QTest::newRow("418 not JSON") << u"password"_qs << 418 << QByteArray("I'm a teapot")
                                      << u"auth|Sign-in failed (HTTP 418)."_qs;
        QTest::newRow("400 HTML") << u"password"_qs << 400 << QByteArray("<html>Bad</html>")
                                  << u"auth|Sign-in failed (HTTP 400)."_qs;
        QTest::newRow("400 list") << u"password"_qs << 400 << QByteArray(R"(["invalid_credentials"])")
                                  << u"auth|Sign-in failed (HTTP 400)."_qs;
        QTest::newRow("400 not UTF-8") << u"password"_qs << 400 << QByteArray("{\"msg\":\"\xff\"}")
                                       << u"auth|Sign-in failed (HTTP 400)."_qs;
        QTest::newRow("200 without access_token")
            << u"password"_qs << 200 << QByteArray(R"({"refresh_token":"r"})") << u"auth|Sign-in failed (HTTP 200)."_qs;
        QTest::newRow("200 access_token not a text")
            << u"password"_qs << 200 << QByteArray(R"({"access_token":5})") << u"auth|Sign-in failed (HTTP 200)."_qs;
        QTest::newRow("200 with message but no token")
            << u"password"_qs << 200 << QByteArray(R"({"msg":"odd"})") << u"auth|odd"_qs;
        QTest::newRow("502") << u"password"_qs << 502 << QByteArray(R"({"error_code":"invalid_credentials"})")
                             << u"network|HTTP 502"_qs;
        QTest::newRow("500 HTML") << u"password"_qs << 500 << QByteArray("<html>") << u"network|HTTP 500"_qs;
        QTest::newRow("refresh refused") << u"refresh_token"_qs << 400
                                         << QByteArray(R"({"error_code":"refresh_token_already_used"})")
                                         << u"expired|Your sign-in has expired."_qs;
        QTest::newRow("refresh refused, any code")
            << u"refresh_token"_qs << 400 << QByteArray(R"({"error_code":"invalid_credentials"})")
            << u"expired|Your sign-in has expired."_qs;
        QTest::newRow("refresh 200 without token")
            << u"refresh_token"_qs << 200 << QByteArray("{}") << u"expired|Your sign-in has expired."_qs;
        QTest::newRow("refresh 503") << u"refresh_token"_qs << 503 << QByteArray() << u"network|HTTP 503"_qs;
    }
    void tokenAnswers()
    {
        QFETCH(QString, grant);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        StubHttpServer server;
        server.enqueue(Answer::json(status, body).withHeader("date", "Sun, 06 Nov 1994 08:49:37 GMT"));
        SupabaseAuthApi api(configFor(server), m_http);
        const QString got = outcome([&] {
            return grant == u"password"_qs ? awaitTask(api.signIn(u"ann@school.test"_qs, u"secret-password"_qs))
                                           : awaitTask(api.refresh(u"refresh-secret"_qs));
        });
        QCOMPARE(got, expected);
        QCOMPARE(outcome([&] { return SupabaseAuthApi::sessionOf(grant, status, body); }), expected);
        // Every answer feeds the server clock, whatever its status.
        QVERIFY(ServerClock::offsetUs() < -900'000'000'000'000LL);
    }

    void signInRequest()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, TestTokens::tokenAnswer(TestTokens::forCompany(u"c1"_qs, 3600s), u"r"_qs, 1900000000)));
        SupabaseAuthApi api(configFor(server), m_http);
        const AuthSession session = awaitTask(api.signIn(u"  ann@school.test \n"_qs, u" secret-password "_qs));
        QCOMPARE(session.companyId(), std::optional<QString>(u"c1"_qs));
        // "expires_in" (3600) counts, not the server's "expires_at".
        QVERIFY(std::abs(session.expiresAtUs() - (epochUsNow() + 3600LL * 1'000'000)) < 10'000'000);
        const auto &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/auth/v1/token?grant_type=password"));
        QCOMPARE(request.header("apikey"), apiKey.toUtf8());
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray(R"({"email":"ann@school.test","password":" secret-password "})"));
    }

    void refreshRequest()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, TestTokens::tokenAnswer(TestTokens::forCompany(u"c1"_qs, 3600s), u"r2"_qs, 1900000000)));
        SupabaseAuthApi api(configFor(server), m_http);
        QCOMPARE(awaitTask(api.refresh(u"refresh-secret"_qs)).refreshToken(), u"r2"_qs);
        const auto &request = server.requests().first();
        QCOMPARE(request.target, QByteArray("/auth/v1/token?grant_type=refresh_token"));
        QCOMPARE(request.body, QByteArray(R"({"refresh_token":"refresh-secret"})"));
    }

    void tokenRequestTimesOut()
    {
        StubHttpServer server;
        server.enqueue(Answer::neverAnswer());
        SupabaseAuthApi api(configFor(server), m_http, SupabaseAuthApi::Timeouts{.token = 300ms, .signOut = 300ms});
        try {
            awaitTask(api.signIn(u"a@b.c"_qs, u"secret-password"_qs));
            QFAIL("no failure");
        } catch (const NetworkException &e) {
            QVERIFY(e.isTimeout());
        }
    }

    void signOutNeverFails_data()
    {
        QTest::addColumn<int>("kind"); // 0 answers 204, 1 answers 500, 2 never answers, 3 no server
        QTest::newRow("204") << 0;
        QTest::newRow("500") << 1;
        QTest::newRow("never answers") << 2;
        QTest::newRow("no server") << 3;
    }
    void signOutNeverFails()
    {
        QFETCH(int, kind);
        StubHttpServer server;
        AppConfig config = configFor(server);
        if (kind == 0)
            server.enqueue(Answer::json(204, ""));
        if (kind == 1)
            server.enqueue(Answer::json(500, "<html>"));
        if (kind == 2)
            server.enqueue(Answer::neverAnswer());
        if (kind == 3) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            config.authBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        }
        SupabaseAuthApi api(config, m_http, SupabaseAuthApi::Timeouts{.token = 300ms, .signOut = 300ms});
        QElapsedTimer timer;
        timer.start();
        awaitTask(api.signOut(u"access-token"_qs));
        QVERIFY(timer.elapsed() < 5000);
        if (kind != 3) {
            const auto &request = server.requests().first();
            QCOMPARE(request.target, QByteArray("/auth/v1/logout"));
            QCOMPARE(request.header("authorization"), QByteArray("Bearer access-token"));
            QCOMPARE(request.header("apikey"), apiKey.toUtf8());
            QCOMPARE(request.body, QByteArray());
        }
    }

    void companies()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_myCompanies":[
            {"companyId":"c1","name":"North","roleName":"Teacher","isActive":true},
            {"companyId":"c2","name":"Gone","isActive":false},
            7,
            {"companyId":3,"name":null},
            {"companyId":"c4","isActive":null,"roleName":"Admin"}]}})"));
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_myCompanies":null}})"));
        server.enqueue(Answer::json(200, R"({"data":{"QuillBay_setActiveCompany":{"companyId":"c4"}}})"));
        GraphqlClient graphql(server.url(u"/graphql"_qs), m_http, {});
        SupabaseAuthApi api(configFor(server), m_http);
        const QList<Company> companies = awaitTask(api.companies(graphql));
        QCOMPARE(
            companies,
            (QList<Company>{{u"c1"_qs, u"North"_qs, u"Teacher"_qs}, {u"3"_qs, u""_qs, u""_qs}, {u"c4"_qs, u""_qs, u"Admin"_qs}}));
        QVERIFY(awaitTask(api.companies(graphql)).isEmpty());
        awaitTask(api.setActiveCompany(graphql, u"c4"_qs));
        QCOMPARE(J::parse(server.requests().at(0).body.toStdString())["query"].get<std::string>(),
                 "query TeacherMyCompanies { QuillBay_myCompanies { companyId name roleName isActive } }");
        QCOMPARE(
            QString::fromUtf8(server.requests().at(2).body),
            uR"({"query":"mutation TeacherSetActiveCompany($companyId: String!) { QuillBay_setActiveCompany(companyId: $companyId) { companyId } }","variables":{"companyId":"c4"}})"_qs);
    }

    // --- the session controller ---

    void hundredConcurrentCallersMakeOneRefresh()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs, 100ms);
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"r1"_qs);
        SessionController controller(expiring, api, store, nullptr);
        QSignalSpy companyChanges(&controller, &SessionController::companyIdChanged);

        std::vector<QCoro::Task<std::optional<QString>>> callers;
        for (int i = 0; i < 100; ++i)
            callers.push_back(controller.validToken());
        QStringList tokens;
        for (auto &caller : callers)
            tokens.append(awaitTask(std::move(caller)).value_or(QString()));

        QCOMPARE(server.requestCount(), 1);
        const QString fresh = controller.value()->accessToken();
        QVERIFY(fresh != expiring.accessToken());
        QCOMPARE(tokens.count(fresh), 100);
        QCOMPARE(controller.value()->refreshToken(), u"r2"_qs);
        QCOMPARE(store.values.value(StoreKeys::session()), QString::fromStdString(controller.value()->toJson().dump()));
        // Same company: the lists do not reload.
        QCOMPARE(companyChanges.count(), 0);
    }

    void tokenExpiringIn61sIsUsedAnd59sIsRefreshed()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs);
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const auto later = AuthSession::fromTokens(u"a"_qs, u"r1"_qs, epochUsNow() + 61'000'000);
        SessionController controller(later, api, store, nullptr);
        QCOMPARE(awaitTask(controller.validToken()), std::optional<QString>(u"a"_qs));
        QCOMPARE(server.requestCount(), 0);

        SessionController soon(AuthSession::fromTokens(u"b"_qs, u"r1"_qs, epochUsNow() + 59'000'000), api, store, nullptr);
        const auto token = awaitTask(soon.validToken());
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(token && *token != u"b"_qs);
    }

    // A refresh on its way when the teacher picks another coaching left before the back end
    // knew: the switch takes a refresh of its own, whose token carries the new company.
    void switchWaitsOutARefreshAlreadyUnderWay()
    {
        StubHttpServer server;
        auto active = std::make_shared<QString>(u"c1"_qs);
        auto counter = std::make_shared<int>(1);
        server.setHandler([active, counter](const StubHttpServer::Request &request) {
            if (request.path() == "/graphql") {
                *active = u"c2"_qs;
                return Answer::json(200, R"({"data":{"QuillBay_setActiveCompany":{"companyId":"c2"}}})");
            }
            ++*counter;
            const QString access = TestTokens::forCompany(*active, 3600s);
            return Answer::json(
                       200,
                       TestTokens::tokenAnswer(access, u"r"_qs + QString::number(*counter), TestTokens::epochSecondsIn(3600s)))
                .after(200ms);
        });
        SupabaseAuthApi api(configFor(server), m_http);
        GraphqlClient graphql(server.url(u"/graphql"_qs), m_http, {});
        MemoryKeyValueStore store;
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"r1"_qs);
        SessionController controller(expiring, api, store, [&graphql]() -> GraphqlClient & { return graphql; });

        auto underWay = controller.validToken();
        QVERIFY(server.waitForRequests(1));
        awaitTask(controller.switchCompany(u"c2"_qs));
        QCOMPARE(controller.companyId(), std::optional(u"c2"_qs));
        awaitTask(std::move(underWay));
        QCOMPARE(controller.companyId(), std::optional(u"c2"_qs));
    }

    // The back end kept the old company: the switch says so instead of doing nothing.
    void switchThatDidNotTakeFails()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs);
        SupabaseAuthApi api(configFor(server), m_http);
        StubHttpServer backEnd;
        backEnd.setDefault(Answer::json(200, R"({"data":{"QuillBay_setActiveCompany":{"companyId":"c2"}}})"));
        GraphqlClient graphql(backEnd.url(u"/graphql"_qs), m_http, {});
        MemoryKeyValueStore store;
        SessionController controller(AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs), api, store,
                                     [&graphql]() -> GraphqlClient & { return graphql; });
        QString failure;
        try {
            awaitTask(controller.switchCompany(u"c2"_qs));
        } catch (...) {
            failure = messageOf(std::current_exception());
        }
        QCOMPARE(failure, SessionController::switchDidNotTakeText());
        QCOMPARE(controller.companyId(), std::optional(u"c1"_qs));
    }

    void refusedRefreshClearsTheSessionAndTheStoredValue()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(400, R"({"error_code":"refresh_token_not_found"})"));
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"refresh-secret"_qs);
        store.values.insert(StoreKeys::session(), QString::fromStdString(expiring.toJson().dump()));
        SessionController controller(expiring, api, store, nullptr);
        QSignalSpy companyChanges(&controller, &SessionController::companyIdChanged);

        QCOMPARE(awaitTask(controller.validToken()), std::nullopt);
        QVERIFY(!controller.value());
        QVERIFY(!store.values.contains(StoreKeys::session()));
        QCOMPARE(companyChanges.count(), 1);
        // The auth service's sign-out is not called on a refused refresh.
        QTest::qWait(50);
        QCOMPARE(server.requestCount(), 1);
    }

    // An auth service that cannot be reached in the token's last minute: the token in hand
    // serves while it lasts, and each later request tries the refresh again.
    void networkFailureKeepsTheSessionAndTriesAgain_data()
    {
        QTest::addColumn<int>("expiresInS");
        QTest::addColumn<bool>("stillServes");
        QTest::newRow("30 s left: the current token") << 30 << true;
        QTest::newRow("6 s left: the current token") << 6 << true;
        QTest::newRow("4 s left: the failure") << 4 << false;
        QTest::newRow("expired: the failure") << -10 << false;
    }
    void networkFailureKeepsTheSessionAndTriesAgain()
    {
        QFETCH(int, expiresInS);
        QFETCH(bool, stillServes);
        StubHttpServer server;
        server.enqueue(Answer::json(503, ""));
        server.enqueue(Answer::json(502, "<html>Bad gateway</html>"));
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const QString access = TestTokens::forCompany(u"c1"_qs, std::chrono::seconds(expiresInS));
        const auto expiring = AuthSession::fromTokens(access, u"r1"_qs);
        SessionController controller(expiring, api, store, nullptr);

        for (int attempt = 1; attempt <= 2; ++attempt) {
            std::vector<QCoro::Task<std::optional<QString>>> callers;
            for (int i = 0; i < 3; ++i)
                callers.push_back(controller.validToken());
            for (auto &caller : callers) {
                if (stillServes)
                    QCOMPARE(awaitTask(std::move(caller)), std::optional(access));
                else
                    QVERIFY_THROWS_EXCEPTION(NetworkException, awaitTask(std::move(caller)));
            }
            QCOMPARE(server.requestCount(), attempt);
            QCOMPARE(controller.value(), std::optional<AuthSession>(expiring));
        }
        QCOMPARE(store.writes, 0);
    }

    void refreshThatCompletesAfterSignOutIsDiscarded()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs, 300ms);
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"r1"_qs);
        SessionController controller(expiring, api, store, nullptr);

        auto waiting = controller.validToken();
        QVERIFY(server.waitForRequests(1));
        controller.signOut();
        QVERIFY(!controller.value());
        // The late answer arrives; it must not sign the previous teacher back in.
        QCOMPARE(awaitTask(std::move(waiting)), std::nullopt);
        QTest::qWait(50);
        QVERIFY(!controller.value());
        QVERIFY(!store.values.contains(StoreKeys::session()));
        QVERIFY(server.waitForRequests(2)); // the sign-out
        QCOMPARE(server.requests().at(1).path(), QByteArray("/auth/v1/logout"));
        QCOMPARE(server.requests().at(1).header("authorization"), "Bearer " + expiring.accessToken().toUtf8());
    }

    void refreshAfterSignOutAndSignInDoesNotReplaceTheNewTeacher()
    {
        StubHttpServer server;
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        SessionController controller(AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"r1"_qs), api, store,
                                     nullptr);
        server.enqueue(
            Answer::json(400, R"({"error_code":"refresh_token_not_found"})").after(300ms)); // old refresh, refused late
        server.enqueue(Answer::json(204, "")); // sign-out
        server.enqueue(Answer::json(200,
                                    TestTokens::tokenAnswer(TestTokens::forCompany(u"c2"_qs, 3600s, u"bo@x.y"_qs), u"rb"_qs,
                                                            TestTokens::epochSecondsIn(3600s)))); // sign-in
        auto waiting = controller.validToken();
        QVERIFY(server.waitForRequests(1));
        controller.signOut();
        awaitTask(controller.signIn(u"bo@x.y"_qs, u"secret-password"_qs));
        QCOMPARE(controller.email(), u"bo@x.y"_qs);
        QCOMPARE(awaitTask(std::move(waiting)), std::nullopt);
        QCOMPARE(controller.email(), u"bo@x.y"_qs);
        QVERIFY(store.values.contains(StoreKeys::session()));
    }

    void signInAndSignOutWriteThrough()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(
            200, TestTokens::tokenAnswer(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs, TestTokens::epochSecondsIn(3600s))));
        server.enqueue(Answer::json(204, ""));
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        SessionController controller(std::nullopt, api, store, nullptr);
        QSignalSpy values(&controller, &SessionController::valueChanged);
        QSignalSpy companies(&controller, &SessionController::companyIdChanged);
        QCOMPARE(awaitTask(controller.validToken()), std::nullopt);
        QCOMPARE(awaitTask(controller.refresh()), std::nullopt);
        QCOMPARE(server.requestCount(), 0);

        awaitTask(controller.signIn(u"ann@school.test"_qs, u"secret-password"_qs));
        QVERIFY(controller.signedIn());
        QCOMPARE(controller.companyIdText(), u"c1"_qs);
        QCOMPARE(controller.displayName(), u"ann"_qs);
        QCOMPARE(store.values.value(StoreKeys::session()), QString::fromStdString(controller.value()->toJson().dump()));
        QCOMPARE(values.count(), 1);
        QCOMPARE(companies.count(), 1);

        controller.signOut();
        QVERIFY(!controller.signedIn());
        QVERIFY(!store.values.contains(StoreKeys::session()));
        QCOMPARE(values.count(), 2);
        QCOMPARE(companies.count(), 2);
        QVERIFY(server.waitForRequests(2));
        // Signing out again does nothing more.
        controller.signOut();
        QTest::qWait(50);
        QCOMPARE(server.requestCount(), 2);
    }

    void failedSignInKeepsTheValue()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(400, R"({"error_code":"invalid_credentials"})"));
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        SessionController controller(std::nullopt, api, store, nullptr);
        QVERIFY_THROWS_EXCEPTION(AuthException, awaitTask(controller.signIn(u"a@b.c"_qs, u"secret-password"_qs)));
        QVERIFY(!controller.signedIn());
        QCOMPARE(store.writes, 0);
    }

    void switchCompanyRefreshesIntoTheNewCompany()
    {
        StubHttpServer server;
        server.setHandler([](const StubHttpServer::Request &request) {
            if (request.path() == "/graphql")
                return Answer::json(200, R"({"data":{"QuillBay_setActiveCompany":{"companyId":"c2"}}})");
            return Answer::json(
                200,
                TestTokens::tokenAnswer(TestTokens::forCompany(u"c2"_qs, 3600s), u"r2"_qs, TestTokens::epochSecondsIn(3600s)));
        });
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        std::unique_ptr<GraphqlClient> graphql;
        SessionController controller(AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs), api, store,
                                     [&]() -> GraphqlClient & { return *graphql; });
        graphql = std::make_unique<GraphqlClient>(server.url(u"/graphql"_qs), m_http, [&] { return controller.validToken(); });
        QSignalSpy companies(&controller, &SessionController::companyIdChanged);

        awaitTask(controller.switchCompany(u"c2"_qs));
        QCOMPARE(controller.companyIdText(), u"c2"_qs);
        QCOMPARE(companies.count(), 1);
        QCOMPARE(server.requestCount(), 2);
        QCOMPARE(server.requests().at(0).path(), QByteArray("/graphql"));
        QVERIFY(server.requests().at(0).header("authorization").startsWith("Bearer "));
        QCOMPARE(server.requests().at(1).target, QByteArray("/auth/v1/token?grant_type=refresh_token"));
    }

    // A refresh is done once the new session is in memory: requests go on while the store
    // takes 5 s per write, and the store gets the changes in order, one write at a time.
    void aSlowStoreHoldsNoRequestUp()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs);
        SupabaseAuthApi api(configFor(server), m_http);
        SlowStore store(5s);
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 30s), u"r1"_qs);
        SessionController controller(expiring, api, store, nullptr);
        StubHttpServer backEnd;
        backEnd.setDefault(Answer::json(200, R"({"data":{"ok":true}})"));
        GraphqlClient graphql(backEnd.url(u"/graphql"_qs), m_http, [&] { return controller.validToken(); });

        QElapsedTimer took;
        took.start();
        for (int i = 0; i < 3; ++i)
            awaitTask(graphql.query(u"{ ok }"_qs));
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(server.requestCount(), 1);
        const QString refreshed = controller.value()->accessToken();
        QVERIFY(refreshed != expiring.accessToken());
        for (const StubHttpServer::Request &request : backEnd.requests())
            QCOMPARE(request.header("authorization"), "Bearer " + refreshed.toUtf8());
        QVERIFY(controller.storing());
        QVERIFY(store.written.isEmpty());

        // Signed out while the refreshed session is still on its way: deleted after it.
        const QString stored = QString::fromStdString(controller.value()->toJson().dump());
        controller.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.storing(), 15000);
        QCOMPARE(store.written, (QStringList{stored, u"(deleted)"_qs}));
        QCOMPARE(store.mostAtOnce, 1);
    }

    // A write that fails is logged, without the session, and the next change writes again;
    // changes made meanwhile reach the store in their newest form only.
    void aFailedWriteIsLoggedAndTheNextChangeWrites()
    {
        StubHttpServer server;
        serveRefreshes(server, u"c1"_qs);
        SupabaseAuthApi api(configFor(server), m_http);
        SlowStore store(500ms);
        store.failNext = true;
        SessionController controller(std::nullopt, api, store, nullptr);
        const qsizetype logged = logLines.size();

        awaitTask(controller.signIn(u"ann@school.test"_qs, u"secret-password"_qs));
        const QString first = QString::fromStdString(controller.value()->toJson().dump());
        controller.signOut();
        awaitTask(controller.signIn(u"ann@school.test"_qs, u"secret-password"_qs));
        const QString newest = QString::fromStdString(controller.value()->toJson().dump());
        QVERIFY(first != newest);
        QTRY_VERIFY(!controller.storing());

        QCOMPARE(store.written, QStringList{newest}); // the first failed; the sign-out was overtaken
        QCOMPARE(store.values.value(StoreKeys::session()), newest);
        const QStringList lines = logLines.mid(logged);
        QVERIFY2(lines.contains(u"Secure store: qb.teacher.session not written: The collection is locked"_qs),
                 qPrintable(lines.join(u'\n')));
    }

    // The server's session ends with the local one, even when the token ran out during a
    // long run; when the service refuses or cannot be reached, the local sign-out stands.
    void signOutPresentsAFreshToken_data()
    {
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<QByteArray>("presented"); // "old", "fresh" or "" for no logout call
        QTest::newRow("still valid") << 3600 << 200 << QByteArray("old");
        QTest::newRow("runs out in 5 s") << 5 << 200 << QByteArray("fresh");
        QTest::newRow("ran out an hour ago") << -3600 << 200 << QByteArray("fresh");
        QTest::newRow("refresh refused") << -3600 << 400 << QByteArray();
        QTest::newRow("auth service down") << -3600 << 503 << QByteArray();
    }
    void signOutPresentsAFreshToken()
    {
        QFETCH(int, expiresIn);
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, presented);
        const QString fresh = TestTokens::forCompany(u"c1"_qs, 3600s);
        StubHttpServer server;
        server.setHandler([&](const StubHttpServer::Request &request) {
            if (request.path() == "/auth/v1/logout")
                return Answer::json(204, "");
            if (refreshStatus != 200)
                return Answer::json(refreshStatus, R"({"error_code":"refresh_token_not_found"})");
            return Answer::json(200, TestTokens::tokenAnswer(fresh, u"r2"_qs, TestTokens::epochSecondsIn(3600s)));
        });
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        const auto session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, std::chrono::seconds(expiresIn)), u"r1"_qs);
        store.values.insert(StoreKeys::session(), QString::fromStdString(session.toJson().dump()));
        SessionController controller(session, api, store, nullptr);

        controller.signOut();
        QVERIFY(!controller.signedIn());
        QTRY_VERIFY(!store.values.contains(StoreKeys::session()));
        QTest::qWait(200);
        QByteArrayList logouts;
        for (const StubHttpServer::Request &request : server.requests()) {
            if (request.path() == "/auth/v1/logout")
                logouts << request.header("authorization");
        }
        if (presented.isEmpty()) {
            QCOMPARE(logouts, QByteArrayList());
            return;
        }
        const QString token = presented == "old" ? session.accessToken() : fresh;
        QCOMPARE(logouts, QByteArrayList{"Bearer " + token.toUtf8()});
        QVERIFY(!controller.signedIn());
        QVERIFY(!store.values.contains(StoreKeys::session()));
    }

    void failedSwitchDoesNotRefresh()
    {
        StubHttpServer server;
        server.enqueue(Answer::json(200, R"({"errors":[{"message":"Not a member"}]})"));
        SupabaseAuthApi api(configFor(server), m_http);
        MemoryKeyValueStore store;
        GraphqlClient graphql(server.url(u"/graphql"_qs), m_http, {});
        SessionController controller(AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs), api, store,
                                     [&]() -> GraphqlClient & { return graphql; });
        QVERIFY_THROWS_EXCEPTION(GraphqlException, awaitTask(controller.switchCompany(u"c2"_qs)));
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(controller.companyIdText(), u"c1"_qs);
    }
};

QB_TEST_GUILESS_MAIN(TestAuthApi)
#include "test_auth_api.moc"
