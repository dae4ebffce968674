/*
 * Sends sign-in, token refresh, GraphQL and report requests to a local stub server whose answer
 * breaks off early, and checks that they end in the same no-connection text. cutOff spoils a good
 * answer in the way the data row names, and textOf turns whatever the call throws into the text
 * messageOf gives for it. The rows live in cuts_data, which the other data functions call, so a
 * new way of cutting reaches those tests at once. The last test gets a whole answer and looks at
 * the request instead.
 */
#include "api/graphql_client.h"
#include "api/live_test_api.h"
#include "auth/auth_api.h"
#include "auth/session_controller.h"
#include "await_task.h"
#include "core/app_config.h"
#include "core/failures.h"
#include "features/resultkit/report_downloader.h"
#include "memory_key_value_store.h"
#include "stub_http_server.h"
#include "test_main.h"
#include "test_tokens.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {

const QString apiKey = QStringLiteral("sb_publishable_test_key_000000000000000000000");
// Compared as a whole string, so it has to stay word for word what messageOf returns for a network
// failure.
const QString noConnection = QStringLiteral("No connection to the server. Check the internet and try again.");

enum class Cut { ClosedMidBody, ShortOfItsLength, ResetMidBody };

// A whole, good answer of each kind, then cut the way the row says.
Answer cutOff(Answer whole, Cut cut)
{
    switch (cut) {
    case Cut::ClosedMidBody:
        return whole.cut(whole.body.size() / 2);
    case Cut::ShortOfItsLength:
        // One byte short is the hardest case to notice. The report loses just its final line
        // break, so its text still looks like a whole csv and the length alone gives the loss
        // away.
        return whole.cut(whole.body.size() - 1);
    case Cut::ResetMidBody:
        return whole.cut(whole.body.size() / 2, true);
    }
    return whole;
}

// The auth service's good answer to a token request.
Answer tokenAnswer()
{
    // The answer carries r2 while the session under test starts with r1, so a refresh token taken
    // from a broken answer would show.
    const QString access = TestTokens::forCompany(QStringLiteral("c1"), 3600s);
    return Answer::json(200, TestTokens::tokenAnswer(access, QStringLiteral("r2"), TestTokens::epochSecondsIn(3600s)));
}

// A call that does not throw yields "answered", which can't equal the expected text, so a missing
// failure fails the test. Catching everything lets messageOf also see types outside
// std::exception.
QString textOf(const std::function<void()> &call)
{
    try {
        call();
        return QStringLiteral("answered");
    } catch (...) {
        return messageOf(std::current_exception());
    }
}

} // namespace

// Needed before Cut can be a QTest column, and it must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Cut)

// An answer whose connection breaks after its head is a failure of the network, whoever
// asked: never an empty answer, never a half file.
class TestCutAnswers : public QObject
{
    Q_OBJECT

    QNetworkAccessManager http;

    AppConfig configFor(const StubHttpServer &server) const
    {
        return AppConfig{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = apiKey};
    }

private Q_SLOTS:
    void cuts_data()
    {
        QTest::addColumn<Cut>("cut");
        QTest::newRow("closed mid-body") << Cut::ClosedMidBody;
        QTest::newRow("short of its length") << Cut::ShortOfItsLength;
        QTest::newRow("reset mid-body") << Cut::ResetMidBody;
    }

    // Qt Test finds rows through a slot with the test's name plus _data, so a test that wants the
    // shared rows needs its own forwarder.
    void signIn_data() { cuts_data(); }
    void signIn()
    {
        QFETCH(Cut, cut);
        StubHttpServer server;
        server.setDefault(cutOff(tokenAnswer(), cut));
        SupabaseAuthApi api(configFor(server), http);
        QCOMPARE(textOf([&] { awaitTask(api.signIn(QStringLiteral("asha@school.test"), QStringLiteral("pw"))); }), noConnection);
    }

    // A refresh that breaks is a network failure: the teacher stays signed in. The token has
    // too little left to be used meanwhile, so the failure reaches the asker.
    void refreshKeepsTheSession_data() { cuts_data(); }
    void refreshKeepsTheSession()
    {
        QFETCH(Cut, cut);
        StubHttpServer server;
        server.setDefault(cutOff(tokenAnswer(), cut));
        SupabaseAuthApi api(configFor(server), http);
        MemoryKeyValueStore store;
        const auto expiring = AuthSession::fromTokens(TestTokens::forCompany(QStringLiteral("c1"), 3s), QStringLiteral("r1"));
        SessionController controller(expiring, api, store, nullptr);
        QCOMPARE(textOf([&] { awaitTask(controller.validToken()); }), noConnection);
        QVERIFY(controller.signedIn());
        // Still r1 and not the r2 of the cut answer: nothing from the broken refresh got into the
        // session.
        QCOMPARE(controller.value()->refreshToken(), QStringLiteral("r1"));
    }

    void graphql_data() { cuts_data(); }
    void graphql()
    {
        QFETCH(Cut, cut);
        StubHttpServer server;
        server.setDefault(cutOff(Answer::json(200, R"({"data":{"QuillBay_tutorLiveTests":[]}})"), cut));
        GraphqlClient client(QUrl(server.origin() + QStringLiteral("/graphql")), http, {});
        QCOMPARE(textOf([&] { awaitTask(client.query(QStringLiteral("query TeacherLiveTests { x }"))); }), noConnection);
    }

    void reportLeavesNoFile_data() { cuts_data(); }
    void reportLeavesNoFile()
    {
        QFETCH(Cut, cut);
        StubHttpServer server;
        // The body is 200 lines of 12 bytes, 2400 in all, so the rows cut it at 1200 or 2399.
        server.setDefault(cutOff(Answer::text(200, QByteArray("name,points\n").repeated(200), "text/csv"), cut));
        GraphqlClient graphql(QUrl(server.origin() + QStringLiteral("/graphql")), http, {});
        GraphqlLiveTestApi api(graphql, http, [&](const QString &id) { return server.url(QStringLiteral("/r/") + id); }, {});
        QTemporaryDir dir;
        ReportDownloader downloader([&](QString id) { return api.reportCsv(std::move(id)); }, [&] { return dir.path(); });
        // Both spies must exist before download is called, or an early signal would be missed.
        QSignalSpy failed(&downloader, &ReportDownloader::failed);
        QSignalSpy saved(&downloader, &ReportDownloader::saved);
        downloader.download(QStringLiteral("run-1"), QStringLiteral("Week 3"));
        // The outcome arrives through the event loop, which this macro keeps running until the
        // signal comes or its wait runs out.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), noConnection);
        QCOMPARE(saved.size(), 0);
        // Hidden files are listed too, so a partial file under a dot name would also be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A GET carries no body headers.
    void getSendsNoBodyHeaders()
    {
        StubHttpServer server;
        server.setDefault(Answer::text(200, "a,b\n", "text/csv"));
        GraphqlClient graphql(QUrl(server.origin() + QStringLiteral("/graphql")), http, {});
        GraphqlLiveTestApi api(graphql, http, [&](const QString &id) { return server.url(QStringLiteral("/r/") + id); }, {});
        QCOMPARE(awaitTask(api.reportCsv(QStringLiteral("run-1"))), QByteArray("a,b\n"));
        // A mismatch here leaves the test, so at(0) below is reached with one request in the list.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
        QVERIFY(!server.requests().at(0).hasHeader("content-length"));
        QVERIFY(!server.requests().at(0).hasHeader("content-type"));
    }
};

QB_TEST_GUILESS_MAIN(TestCutAnswers)
#include "test_cut_answers.moc"
