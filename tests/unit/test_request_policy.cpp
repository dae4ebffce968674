/*
 * Puts the network rules to the test against stub servers on this machine, which record what
 * reached them. Requests go through Net::RequestPolicy and Net::exchange, which ask a token
 * source, follow or refuse redirects and end with a scope; HubConnection is held to the same token
 * rules in its negotiation. The tests look at both ends: the answer or failure the caller gets,
 * and the requests and authorization headers the servers saw. The second matters most, since a
 * refused request must not have left at all.
 */
#include "await_task.h"
#include "core/failures.h"
#include "net/credentials.h"
#include "net/http_exchange.h"
#include "net/request_refused.h"
#include "signalr/hub_connection.h"
#include "signalr/hub_errors.h"
#include "stub_http_server.h"
#include "task_result.h"
#include "test_main.h"

#include <nlohmann/json.hpp>

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;
using Scheme = StubHttpServer::Scheme;

namespace {

// The header our own token produces. Other tokens in these tests, such as t1 or theirs, do not
// match it and are not counted as ours.
const QByteArray ours = "Bearer ours";

// The token is taken by value, so the coroutine's frame holds its own copy for as long as the task
// runs.
QCoro::Task<std::optional<QString>> giveToken(QString token)
{
    co_return token;
}

// Out of the coroutines: GCC 12 miscompiles string literals in their bodies.
std::optional<QString> giveTokenText()
{
    return u"ours"_qs;
}

// The lambda is no coroutine itself: it passes a copy of the token to giveToken and returns that
// task, which then needs nothing from the lambda.
TokenSource tokenOf(const QString &token)
{
    return [token] { return giveToken(token); };
}

// The request a test sends: a POST to `url` with our token.
Net::HttpRequest post(const QUrl &url, TokenSource token = tokenOf(u"ours"_qs))
{
    // The 3 s limits keep a request that gets no answer from hanging the test. The scope is not
    // set here; a test that needs one sets it afterwards.
    return Net::HttpRequest{.request = QNetworkRequest(url),
                            .verb = "POST",
                            .body = "{\"q\":1}",
                            .token = std::move(token),
                            .silence = 3s,
                            .deadline = 3s};
}

// Where our token went, as "origin path" lines, over every server of a test.
QStringList whereTheTokenWent(const QList<const StubHttpServer *> &servers)
{
    // Lines follow the order of the servers given, then the order of arrival at each. A request
    // sent twice gives two lines, so repeats show up in the comparison.
    QStringList went;
    for (const StubHttpServer *server : servers) {
        for (const StubHttpServer::Request &request : server->requests()) {
            if (request.header("authorization") == ours)
                went << server->origin() + QLatin1Char(' ') + QString::fromLatin1(request.path());
        }
    }
    return went;
}

} // namespace

// The one request policy every request of the program goes through: redirects stay within
// their origin, tokens are asked for each request and never travel in the clear, and a
// request goes with whoever asked for it.
class TestRequestPolicy : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_http;

private Q_SLOTS:
    // Runs once before the tests, because the rows with an https server need its certificate
    // accepted before their first connection.
    void initTestCase() { StubHttpServer::trustLoopbackCertificate(); }

    // The first server redirects to `where`; the other server stands at another origin.
    void redirects_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("where"); // "same", "other"
        QTest::addColumn<bool>("followed");
        // 307 and 308 oblige a client to repeat the method and the body, which is why the followed
        // rows use them and then check for the POST.
        QTest::newRow("same origin, 307 keeps the POST") << Scheme::Http << 307 << u"same"_qs << true;
        QTest::newRow("same origin over TLS, 308") << Scheme::Https << 308 << u"same"_qs << true;
        QTest::newRow("another origin, 302") << Scheme::Http << 302 << u"other"_qs << false;
        QTest::newRow("https to http, 301") << Scheme::Https << 301 << u"other"_qs << false;
    }
    void redirects()
    {
        QFETCH(Scheme, scheme);
        QFETCH(int, status);
        QFETCH(QString, where);
        QFETCH(bool, followed);
        StubHttpServer first(scheme);
        StubHttpServer other;
        const QByteArray location
            = (where == QLatin1String("same") ? first.url(u"/moved"_qs) : other.url(u"/moved"_qs)).toEncoded();
        // Answers are used up in order: the redirect goes to the first request, and the JSON waits
        // for the one that follows it. If the redirect is refused, the second answer is left over.
        first.enqueue(Answer::text(status, {}).withHeader("location", location));
        first.enqueue(Answer::json(200, R"({"ok":true})"));
        // The other server would answer readily, so a redirect wrongly followed ends in a plain
        // success and a count of one instead of a vague connection failure.
        other.setDefault(Answer::json(200, R"({"ok":"elsewhere"})"));

        // Success and failure both end up as one text, the status with the body or the cause, so
        // the two kinds of row share the code up to the checks.
        QString outcome;
        try {
            const Net::Answer answer = awaitTask(Net::exchange(Net::RequestPolicy(m_http), post(first.url(u"/graphql"_qs))));
            outcome = QString::number(answer.status) + QLatin1Char(' ') + QString::fromUtf8(answer.body);
        } catch (const NetworkException &e) {
            outcome = e.cause();
        }

        QCOMPARE(other.requestCount(), 0);
        if (followed) {
            QCOMPARE(outcome, uR"(200 {"ok":true})"_qs);
            // The token is expected twice, at the first address and again at the new one, since
            // the origin has not changed.
            QCOMPARE(whereTheTokenWent({&first, &other}),
                     (QStringList{first.origin() + u" /graphql"_qs, first.origin() + u" /moved"_qs}));
            QCOMPARE(first.requests().last().method, QByteArray("POST"));
            QCOMPARE(first.requests().last().body, QByteArray("{\"q\":1}"));
        } else {
            // The refusal has to name the origin it would have gone to, and the token stays with
            // the one request made before it.
            QVERIFY2(outcome.contains(u"redirect to "_qs + other.origin() + u" was refused"_qs), qPrintable(outcome));
            QCOMPARE(whereTheTokenWent({&first, &other}), QStringList{first.origin() + u" /graphql"_qs});
        }
    }

    // Neither the request nor its token leaves for an unencrypted address of another machine.
    void noTokenInTheClear_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("sent");
        // The numeric address comes from a block reserved for documentation, so no real machine is
        // meant to answer there.
        QTest::newRow("http to another machine") << QUrl(u"http://192.0.2.1:9/graphql"_qs) << false;
        QTest::newRow("ws to another machine") << QUrl(u"ws://192.0.2.1:9/hub"_qs) << false;
        QTest::newRow("http to this machine") << QUrl(u"http://localhost:9/graphql"_qs) << true;
        QTest::newRow("https anywhere") << QUrl(u"https://192.0.2.1:9/graphql"_qs) << true;
    }
    void noTokenInTheClear()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, sent);
        Net::Reply reply;
        try {
            // This sends without waiting for the answer, so nobody has to listen at these
            // addresses. A refusal throws before the assignment and leaves the reply null, which
            // is what the last line compares.
            reply = awaitTask(Net::RequestPolicy(m_http).send(post(url)));
        } catch (const Net::RequestRefused &e) {
            QVERIFY2(e.cause().contains(u"unencrypted"_qs), qPrintable(e.cause()));
        }
        QCOMPARE(bool(reply), sent);
    }

    // Each request asks the source as it goes, so that one sent after a refresh carries the
    // new token; a failing source fails the request before anything is sent.
    void tokenIsAskedForEachRequest()
    {
        StubHttpServer server;
        server.setDefault(Answer::json(200, "{}"));
        int asked = 0;
        // The counter goes up before it is used, so the requests carry t1 and t2. A policy that
        // kept its first token would send t1 twice.
        const TokenSource counting = [&asked] { return giveToken(u"t%1"_qs.arg(++asked)); };
        const Net::RequestPolicy policy(m_http);
        for (int i = 0; i < 2; ++i)
            awaitTask(Net::exchange(policy, post(server.url(u"/graphql"_qs), counting)));
        QCOMPARE(server.requests()[0].header("authorization"), QByteArray("Bearer t1"));
        QCOMPARE(server.requests()[1].header("authorization"), QByteArray("Bearer t2"));

        // The co_return is there to make this a coroutine, so that the failure arrives through the
        // awaited task as a failed refresh would.
        const TokenSource failing = []() -> QCoro::Task<std::optional<QString>> {
            throw NetworkException(u"refresh failed"_qs);
            co_return std::nullopt;
        };
        QVERIFY_THROWS_EXCEPTION(NetworkException, awaitTask(Net::exchange(policy, post(server.url(u"/x"_qs), failing))));
        // Still the two requests from the loop: the failing source stopped the third before it
        // reached the server.
        QCOMPARE(server.requestCount(), 2);

        // A caller's own authorization header never goes: only the token source puts one on.
        Net::HttpRequest none = post(server.url(u"/y"_qs), {});
        // With an empty token source nothing replaces this header, so the check below shows that
        // it is removed and not merely overwritten.
        none.request.setRawHeader("authorization", "Bearer smuggled");
        awaitTask(Net::exchange(policy, std::move(none)));
        QVERIFY(!server.requests().last().hasHeader("authorization"));
    }

    // A request goes with whoever asked for it: cancelled or gone, the asker hears no answer.
    void requestEndsWithItsScope_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("scope cancelled") << false;
        QTest::newRow("scope gone") << true;
    }
    void requestEndsWithItsScope()
    {
        QFETCH(bool, destroyed);
        StubHttpServer server;
        // Without an answer the request stays open, and the scope is what can end it early.
        server.enqueue(Answer::neverAnswer());
        auto scope = std::make_unique<Net::RequestScope>();
        Net::HttpRequest request = post(server.url(u"/graphql"_qs));
        // The request holds a plain pointer while this test owns the scope. In the row where the
        // scope is destroyed, the pointer's target goes away with the request still open, and the
        // request has to end then too.
        request.scope = scope.get();
        const auto result = watch(Net::exchange(Net::RequestPolicy(m_http), std::move(request)));
        // Waits until the server has the request, so the scope ends while the answer is awaited.
        // The stage before that, waiting for the token, has a test of its own.
        QVERIFY(server.waitForRequests(1));
        QElapsedTimer took;
        took.start();
        if (destroyed)
            scope.reset();
        else
            scope->cancel();
        QTRY_VERIFY(result->done);
        // Well below the 3 s of silence and deadline, so the end must come from the scope and not
        // from a timeout.
        QVERIFY(took.elapsed() < 1000);
        QVERIFY(result->failedWith<NetworkException>());
        QVERIFY2(result->errorText().contains(u"called off"_qs), qPrintable(result->errorText()));
    }

    // A request still waiting for its token (a refresh shared with other askers) when its scope
    // is called off never goes out, even once the token comes; a later one under the scope does.
    void scopeCalledOffWhileTheTokenIsOnItsWay_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("scope cancelled") << false;
        QTest::newRow("scope gone") << true;
    }
    void scopeCalledOffWhileTheTokenIsOnItsWay()
    {
        QFETCH(bool, destroyed);
        StubHttpServer server;
        server.setDefault(Answer::json(200, "{}"));
        // The token takes 200 ms, which gives the test time to call off the scope before there is
        // anything to send.
        const TokenSource slow = []() -> QCoro::Task<std::optional<QString>> {
            co_await QCoro::sleepFor(200ms);
            co_return giveTokenText();
        };
        auto scope = std::make_unique<Net::RequestScope>();
        Net::HttpRequest request = post(server.url(u"/report"_qs), slow);
        request.scope = scope.get();
        const Net::RequestPolicy policy(m_http);
        const auto result = watch(Net::exchange(policy, std::move(request)));
        // 50 ms in, the exchange has begun and its token is still about 150 ms away.
        QTest::qWait(50);
        if (destroyed)
            scope.reset();
        else
            scope->cancel();
        QTRY_VERIFY(result->done);
        QVERIFY(result->failedWith<NetworkException>());
        QVERIFY2(result->errorText().contains(u"called off"_qs), qPrintable(result->errorText()));
        QTest::qWait(100);
        QCOMPARE(server.requestCount(), 0);

        // A destroyed scope cannot take another request. A cancelled one is still there, and
        // cancelling ended what was under way without closing it to later requests.
        if (destroyed)
            return;
        Net::HttpRequest later = post(server.url(u"/report"_qs), slow);
        later.scope = scope.get();
        awaitTask(Net::exchange(policy, std::move(later)));
        // The later request waits 200 ms for its own token, by which time the first one's token
        // has come as well. A count of one therefore also shows that the first was not sent late.
        QCOMPARE(server.requestCount(), 1);
    }

    // Only TLS, or this machine, carries a token: https and wss alike.
    void tokenOnlyOverTlsOrToThisMachine_data()
    {
        // The rows ask for the decision alone, through credentialFor, so nothing is sent and the
        // addresses need no server.
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("carried");
        QTest::newRow("https") << QUrl(u"https://192.0.2.1/graphql"_qs) << true;
        QTest::newRow("wss") << QUrl(u"wss://192.0.2.1/hubs/study/livetest"_qs) << true;
        // QUrl turns the scheme into lower case as it parses, so this row must come out like the
        // one above.
        QTest::newRow("WSS") << QUrl(u"WSS://192.0.2.1/hubs/study/livetest"_qs) << true;
        QTest::newRow("ws to this machine") << QUrl(u"ws://127.0.0.1:9/hub"_qs) << true;
        QTest::newRow("ws to ::1") << QUrl(u"ws://[::1]:9/hub"_qs) << true;
        QTest::newRow("http to this machine") << QUrl(u"http://localhost:9/graphql"_qs) << true;
        QTest::newRow("ws to another machine") << QUrl(u"ws://192.0.2.1/hub"_qs) << false;
        QTest::newRow("http to another machine") << QUrl(u"http://192.0.2.1/graphql"_qs) << false;
        // The rule names what may carry a token, so a scheme that is neither TLS nor aimed at this
        // machine is refused without being listed.
        QTest::newRow("ftp") << QUrl(u"ftp://192.0.2.1/x"_qs) << false;
    }
    void tokenOnlyOverTlsOrToThisMachine()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, carried);
        std::optional<QString> token;
        try {
            // A refusal throws before the assignment, so the token stays empty, as the rows that
            // must not carry one expect.
            token = awaitTask(Net::credentialFor(url, tokenOf(u"ours"_qs)));
        } catch (const Net::RequestRefused &e) {
            QVERIFY2(e.cause().contains(u"unencrypted"_qs), qPrintable(e.cause()));
        }
        QCOMPARE(token, carried ? std::optional(u"ours"_qs) : std::nullopt);
    }

    // A negotiation answer that sends the client elsewhere: our token follows only within the
    // hub's origin, never to an unencrypted address; a hub of another origin gets the token it
    // handed out.
    void negotiationRedirects_data()
    {
        // The expected failure tells how far the client got. Status 503 comes from the server at
        // the new address, so there the redirect was followed; the other texts mean it was refused
        // before a second request.
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QString>("where"); // "same", "other"
        QTest::addColumn<QByteArray>("theirs"); // the redirect's own token
        QTest::addColumn<QString>("failure"); // part of start's failure
        // A token of its own does not make up for leaving TLS: the https hub's redirect to http is
        // refused with or without one.
        QTest::newRow("https hub to an http hub address, with a token")
            << Scheme::Https << u"other"_qs << QByteArray("theirs") << u"unencrypted"_qs;
        QTest::newRow("https hub to an http hub address, without")
            << Scheme::Https << u"other"_qs << QByteArray() << u"unencrypted"_qs;
        QTest::newRow("another origin without a token of its own")
            << Scheme::Http << u"other"_qs << QByteArray() << u"without a token of its own"_qs;
        QTest::newRow("another origin with a token of its own")
            << Scheme::Http << u"other"_qs << QByteArray("theirs") << u"Status code '503'"_qs;
        QTest::newRow("the same origin") << Scheme::Http << u"same"_qs << QByteArray() << u"Status code '503'"_qs;
    }
    void negotiationRedirects()
    {
        QFETCH(Scheme, scheme);
        QFETCH(QString, where);
        QFETCH(QByteArray, theirs);
        QFETCH(QString, failure);
        StubHttpServer hub(scheme);
        StubHttpServer other;
        const QUrl elsewhere = (where == QLatin1String("same") ? hub.url(u"/next"_qs) : other.url(u"/next"_qs));
        // The redirect is a negotiation answer with a url and, if the row has one, an accessToken.
        // The key is left out when there is no token, not sent as an empty text.
        nlohmann::ordered_json redirect{{"url", elsewhere.toString().toStdString()}};
        if (!theirs.isEmpty())
            redirect["accessToken"] = theirs.toStdString();
        // The redirect is given once and later requests get 503. This matters when the new address
        // is on the hub itself: a redirect given again would send the client round once more.
        hub.enqueue(Answer::json(200, QByteArray::fromStdString(redirect.dump())));
        hub.setDefault(Answer::text(503, "busy"));
        other.setDefault(Answer::text(503, "busy"));

        HubConnectionOptions options;
        options.url = hub.url(u"/hub"_qs);
        options.accessTokenFactory = []() -> QCoro::Task<QString> { co_return u"ours"_qs; };
        options.reconnectDelays = {};
        HubConnection connection(std::move(options), m_http);
        // No row lets the start succeed, since even a followed redirect ends at a busy server. The
        // task is watched so its failure can be read afterwards.
        const auto started = watch(connection.start());
        QTRY_VERIFY(started->done);
        QVERIFY(started->failedWith<HubConnectionError>());
        QVERIFY2(started->errorText().contains(failure), qPrintable(started->errorText()));

        // The hub's own negotiation carries our token in all rows. The second place is added for
        // the same origin; another origin is either not reached or gets its own token, which
        // whereTheTokenWent does not count.
        QStringList tokenAt{hub.origin() + u" /hub/negotiate"_qs};
        if (where == QLatin1String("same"))
            tokenAt << hub.origin() + u" /next/negotiate"_qs;
        QCOMPARE(whereTheTokenWent({&hub, &other}), tokenAt);
        // Just one row meets both conditions, the http hub whose redirect brings a token. The
        // https row brings one too but is refused for the unencrypted address, so the other server
        // must have seen nothing.
        const bool reachedOther = !theirs.isEmpty() && scheme == Scheme::Http;
        QCOMPARE(other.requestCount(), reachedOther ? 1 : 0);
        // The other origin must get the token from the redirect, not ours.
        if (reachedOther)
            QCOMPARE(other.requests().first().header("authorization"), "Bearer " + theirs);
    }
};

QB_TEST_GUILESS_MAIN(TestRequestPolicy)
#include "test_request_policy.moc"
