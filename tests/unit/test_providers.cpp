/*
 * Tests the cached data entries first alone and then inside the Services container. The first
 * group feeds DataEntry and DataFamily from loaders written in the test and counts the loads: when
 * one starts, when calls share one, and what waiters receive after a reset. The second group runs
 * the container against a local stub server and checks what a company change, a sign-out and the
 * container's destruction do to cached values, open requests, cookies and the router. Requests are
 * counted exactly there, so an extra or missing load fails even when the values are right.
 */
#include "api/live_test_api.h"
#include "api/live_test_models.h"
#include "auth/auth_api.h"
#include "auth/session_controller.h"
#include "await_task.h"
#include "core/data_entry.h"
#include "core/failures.h"
#include "memory_key_value_store.h"
#include "navigation/router.h"
#include "shell/services.h"
#include "store/store_keys.h"
#include "stub_http_server.h"
#include "task_result.h"
#include "test_main.h"
#include "test_tokens.h"

#include <QCoroTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using J = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {
// A loader whose every call is answered by the test.
struct ScriptedLoader {
    // Counts loads started, not finished: load() raises it before its delay.
    int calls = 0;
    // Gets the number of the call, starting at 1, so that each load can answer differently. It may
    // throw; the exception then leaves through the coroutine to whoever waits for the load.
    std::function<QVariant(int call)> answer;

    // The coroutine holds a bare pointer to the loader across its delay, so the loader must
    // outlive the load. In these tests it is declared before the entry and is therefore destroyed
    // after it.
    static QCoro::Task<QVariant> load(ScriptedLoader *self, std::chrono::milliseconds delay)
    {
        // The number is taken before the coroutine suspends, so a load still waiting keeps its own
        // number when a later one starts.
        const int call = ++self->calls;
        if (delay.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delay);
            co_await timer;
        }
        co_return self->answer(call);
    }
};

// Reads a property of the list's first item through its meta-object, so one helper serves tests,
// runs, companies and batches. The items must be gadgets that declare the property. An empty list
// gives an empty string, which fails the comparison in the caller instead of crashing.
QString firstField(const QVariant &list, const char *property)
{
    const QVariantList items = list.toList();
    if (items.isEmpty())
        return QString();
    const QVariant item = items.first();
    const QMetaObject *meta = QMetaType(item.metaType()).metaObject();
    const int index = meta->indexOfProperty(property);
    return meta->property(index).readOnGadget(item.constData()).toString();
}
} // namespace

class TestProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryLoadsOnFirstUseAndKeepsItsValue()
    {
        ScriptedLoader loader;
        loader.answer = [](int call) { return QVariant(call); };
        DataEntry entry([&] { return ScriptedLoader::load(&loader, 20ms); });
        QCOMPARE(loader.calls, 0); // nothing before first use
        // Asking for the state is itself the first use: this test calls neither get() nor use(),
        // yet the load runs from here on.
        QCOMPARE(entry.status(), DataEntry::Loading);
        QVERIFY(entry.loading());
        QTRY_COMPARE(entry.status(), DataEntry::Data);
        QCOMPARE(entry.value(), QVariant(1));
        QVERIFY(!entry.loading());
        // Longer than the 20 ms a load takes, so a second load started by reading the value would
        // show in the count.
        QTest::qWait(50);
        QCOMPARE(loader.calls, 1); // cached
    }

    void reloadKeepsThePreviousValueOnScreen()
    {
        ScriptedLoader loader;
        loader.answer = [](int call) { return QVariant(call * 10); };
        DataEntry entry([&] { return ScriptedLoader::load(&loader, 50ms); });
        QCOMPARE(awaitTask(entry.get()), QVariant(10));
        // Starts load 2 at once while the old value stays readable, so a page keeps showing 10
        // with the status Data during the reload.
        entry.invalidate();
        QVERIFY(entry.loading());
        QCOMPARE(entry.status(), DataEntry::Data);
        QCOMPARE(entry.value(), QVariant(10));
        // Presses while loading may come after what the load went out for: one more load
        // follows it, however many presses there were.
        entry.reload();
        entry.reload();
        // The waiter gets the result of the follow-up load, 3 × 10 = 30, not the 20 of the load
        // that was running when reload() was called. Two calls to reload() add one load, which
        // makes three in all.
        QCOMPARE(awaitTask(entry.get()), QVariant(30));
        QCOMPARE(loader.calls, 3);
    }

    void failureStaysUntilReloadAndIsNotRetried()
    {
        ScriptedLoader loader;
        // The script for the whole test: the first load fails on the network, the second on an
        // expired session, and the third succeeds.
        loader.answer = [](int call) -> QVariant {
            if (call == 1)
                throw NetworkException(u"HTTP 503"_qs);
            if (call == 2)
                throw SessionExpiredException();
            return QVariant(u"ok"_qs);
        };
        DataEntry entry([&] { return ScriptedLoader::load(&loader, 10ms); });
        QVERIFY_THROWS_EXCEPTION(NetworkException, awaitTask(entry.get()));
        QCOMPARE(entry.status(), DataEntry::Error);
        // The entry offers a sentence for the user, not the "HTTP 503" carried by the exception.
        QCOMPARE(entry.error(), u"No connection to the server. Check the internet and try again."_qs);
        QVERIFY(!entry.sessionExpired());
        // Ten times the delay of a load, which gives an automatic retry ample time to show.
        QTest::qWait(100);
        QCOMPARE(loader.calls, 1); // no retry by itself

        entry.reload();
        QCOMPARE(entry.status(), DataEntry::Error); // the error stays while the reload runs
        QVERIFY(entry.loading());
        QVERIFY_THROWS_EXCEPTION(SessionExpiredException, awaitTask(entry.get()));
        QVERIFY(entry.sessionExpired());
        QCOMPARE(entry.error(), u"Your sign-in has expired."_qs);

        entry.reload();
        QCOMPARE(awaitTask(entry.get()), QVariant(u"ok"_qs));
        QVERIFY(!entry.hasError());
    }

    void resetDiscardsALoadInFlightAndLoadsOnNextUse()
    {
        ScriptedLoader loader;
        loader.answer = [](int call) { return QVariant(call); };
        DataEntry entry([&] { return ScriptedLoader::load(&loader, 100ms); });
        // Starts the load without waiting for it, so the reset that follows hits it in flight.
        entry.use();
        entry.reset();
        // Long enough for the discarded load to finish. Had reset() started a new load by itself,
        // that one would be done as well and the status below would be Data, not Loading.
        QTest::qWait(200);
        QCOMPARE(entry.status(), DataEntry::Loading); // the first answer was discarded
        QCOMPARE(awaitTask(entry.get()), QVariant(2));
    }

    // A caller waiting on a load that a company change discards gets the new company's value.
    void waitersOutliveAReset()
    {
        ScriptedLoader loader;
        loader.answer = [](int call) { return QVariant(call); };
        DataEntry entry([&] { return ScriptedLoader::load(&loader, 100ms); });
        // The load starts here, and the wait of 20 ms leaves it unfinished at the reset. The same
        // waiter must then end with the value of load 2, neither with the discarded 1 nor with an
        // error.
        auto waiting = entry.get();
        QTest::qWait(20);
        entry.reset();
        QCOMPARE(awaitTask(std::move(waiting)), QVariant(2));
        QCOMPARE(loader.calls, 2);
    }

    void familyHasOneEntryPerKey()
    {
        QStringList asked;
        DataFamily family([&](QString key) -> QCoro::Task<QVariant> {
            asked.append(key);
            // The outer lambda is no coroutine; it notes the key and starts an inner one that
            // captures nothing. The key goes in as a parameter because parameters are copied into
            // the coroutine's frame, whereas captures live in the lambda object and may be gone
            // when the coroutine resumes.
            return [](QString k) -> QCoro::Task<QVariant> { co_return QVariant(k + u"!"_qs); }(key);
        });
        // The same key must give the same object, since callers keep the pointer. Asking for an
        // entry does not load it: "a" is requested here but does not appear in the list of keys
        // asked for at the end.
        QCOMPARE(family.entry(u"a"_qs), family.entry(u"a"_qs));
        QVERIFY(family.entry(u"a"_qs) != family.entry(u"b"_qs));
        QCOMPARE(awaitTask(family.entry(u"b"_qs)->get()), QVariant(u"b!"_qs));
        family.invalidate(u"b"_qs);
        QCOMPARE(awaitTask(family.entry(u"b"_qs)->get()), QVariant(u"b!"_qs));
        QCOMPARE(asked, (QStringList{u"b"_qs, u"b"_qs}));
    }

    // The container over a scripted back end: only a change of company reloads the lists.
    void onlyACompanyChangeReloadsTheLists()
    {
        StubHttpServer server;
        // The back end's idea of the active company. The mutation below writes it, and the token
        // and list answers read it, so a token issued after the switch names the new company. The
        // handler holds shared pointers and keeps both values alive itself.
        auto company = std::make_shared<QString>(u"c1"_qs);
        // Starts at 1 to match the refresh token "r1" of the session below; the first token
        // request therefore answers with "r2".
        auto counter = std::make_shared<int>(1);
        server.setHandler([company, counter](const StubHttpServer::Request &request) {
            if (request.path() == "/auth/v1/token") {
                ++*counter;
                return Answer::json(200,
                                    TestTokens::tokenAnswer(TestTokens::forCompany(*company, 3600s),
                                                            u"r"_qs + QString::number(*counter),
                                                            TestTokens::epochSecondsIn(3600s)));
            }
            if (request.path() == "/auth/v1/logout")
                return Answer::json(204, "");
            // The auth paths have returned by now, so what remains is treated as GraphQL and told
            // apart by the start of the query text.
            const std::string query = J::parse(request.body.toStdString())["query"];
            const std::string c = company->toStdString();
            // The extra pair of braces around the item makes a JSON array with one object in it,
            // for example [{"id":"test-c1"}]. The id carries the company, which lets the test see
            // whose list it got.
            if (query.starts_with("query TeacherLiveTests("))
                return Answer::json(
                    200, QByteArray::fromStdString(J{{"data", {{"QuillBay_tutorLiveTests", {{{"id", "test-" + c}}}}}}}.dump()));
            if (query.starts_with("query TeacherLiveTestSessions("))
                return Answer::json(
                    200,
                    QByteArray::fromStdString(J{{"data", {{"QuillBay_tutorLiveTestSessions", {{{"id", "run-" + c}}}}}}}.dump()));
            if (query.starts_with("query TeacherMyCompanies"))
                return Answer::json(
                    200, QByteArray::fromStdString(J{{"data", {{"QuillBay_myCompanies", {{{"companyId", c}}}}}}}.dump()));
            // Changes the company on the server only. The client's own token still names the old
            // one until it asks for a new token.
            if (query.starts_with("mutation TeacherSetActiveCompany")) {
                *company = QString::fromStdString(J::parse(request.body.toStdString())["variables"]["companyId"]);
                return Answer::json(200, R"({"data":{"QuillBay_setActiveCompany":{"companyId":"x"}}})");
            }
            if (query.starts_with("query TeacherLiveTestBatches("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorLiveTestBatches":[{"batchId":"b1"}]}})");
            if (query.starts_with("query TeacherLiveTestResult("))
                return Answer::json(200, R"({"data":{"QuillBay_tutorLiveTestResult":{"session":{"id":"s1"}}}})");
            // A query the script does not know gets an error, so an unexpected request does not
            // pass as a success.
            return Answer::json(400, "{}");
        });

        // Kept in a variable so that the test can look into the store after the sign-out.
        auto store = std::make_shared<MemoryKeyValueStore>();
        AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        // The session starts with a token valid for an hour, so no refresh slips in before the
        // first lists; the request counts below depend on that.
        Services providers(config,
                           StartValues{.store = store,
                                       .settings = {},
                                       .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)},
                           ServiceTimeouts{.request = 2s, .signOut = 1s});
        SessionController *session = providers.sessionProvider();
        DataEntry *tests = providers.liveTestsProvider();
        DataEntry *runs = providers.pastSessionsProvider();
        DataEntry *companies = providers.companiesProvider();
        // Waits for each list before asking for the next. That fixes the order of the requests,
        // and the check on the second request's variables relies on it.
        const auto loadAll = [&] {
            awaitTask(tests->get());
            awaitTask(runs->get());
            awaitTask(companies->get());
        };
        loadAll();
        QCOMPARE(firstField(tests->value(), "id"), u"test-c1"_qs);
        QCOMPARE(firstField(runs->value(), "id"), u"run-c1"_qs);
        QCOMPARE(firstField(companies->value(), "companyId"), u"c1"_qs);
        QCOMPARE(server.requestCount(), 3);
        QCOMPARE(J::parse(server.requests().at(1).body.toStdString())["variables"].dump(), R"({"take":100})");

        // A plain refresh keeps the company: nothing reloads, the entries per key stay.
        DataFamily *batches = providers.batchesProvider();
        DataFamily *results = providers.resultProvider();
        // Costs one request per family the first time; later calls are answered from the entries
        // until those are forgotten.
        const auto loadPerKey = [&] {
            QCOMPARE(firstField(awaitTask(batches->entry(u"t 1"_qs)->get()), "batchId"), u"b1"_qs);
            QCOMPARE(awaitTask(results->entry(u"s1"_qs)->get()).value<LiveTestResult>().session.id, u"s1"_qs);
        };
        loadPerKey();
        awaitTask(session->refresh());
        loadAll();
        loadPerKey();
        // Three lists, two entries per key and one token request. The second loadAll() and
        // loadPerKey() must add nothing.
        QCOMPARE(server.requestCount(), 3 + 2 + 1);
        QCOMPARE(tests->status(), DataEntry::Data);

        // Switching the company reloads all three lists and forgets every entry per key.
        awaitTask(session->switchCompany(u"c2"_qs));
        QCOMPARE(session->companyIdText(), u"c2"_qs);
        // Reading the status is a use and can start the load already; loadAll() below then joins
        // it, so the count stays at one request per list.
        QCOMPARE(tests->status(), DataEntry::Loading);
        // size() is compared before any entry() call, because entry() would create the entry
        // again.
        QCOMPARE(batches->size(), 0);
        QCOMPARE(results->size(), 0);
        loadAll();
        QCOMPARE(firstField(tests->value(), "id"), u"test-c2"_qs);
        QCOMPARE(firstField(runs->value(), "id"), u"run-c2"_qs);
        QCOMPARE(firstField(companies->value(), "companyId"), u"c2"_qs);
        // The 6 from before, then 2 for the switch itself, the mutation and a new token, and 3 for
        // the reloaded lists. The entries per key are not loaded again until someone asks.
        QCOMPARE(server.requestCount(), 6 + 2 + 3);

        // Signing out forgets them too, and the lists: nothing of the teacher stays.
        loadPerKey();
        // Taken before signOut(), which is not awaited: the checks right after it show that the
        // local data is gone at once, while the request to the auth service may still be on its
        // way.
        const qsizetype before = server.requestCount();
        session->signOut();
        QCOMPARE(batches->size(), 0);
        QCOMPARE(results->size(), 0);
        QCOMPARE(tests->status(), DataEntry::Loading);
        QVERIFY(!tests->hasValue());
        QVERIFY(server.waitForRequests(before + 1)); // the auth service's sign-out
        QVERIFY(!store->values.contains(StoreKeys::session()));
    }

    // Signed out, the requests of the teacher still under way are called off, not answered
    // into the next teacher's screens.
    void signOutCallsOffTheTeachersRequests()
    {
        StubHttpServer server;
        // Everything except the sign-out is left hanging, so the two requests below can end only
        // from the client's side.
        server.setHandler([](const StubHttpServer::Request &request) {
            return request.path() == "/auth/v1/logout" ? Answer::json(204, "") : Answer::neverAnswer();
        });
        const AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        Services providers(config,
                           StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
                                       .settings = {},
                                       .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)});
        QSignalSpy forgotten(&providers, &Services::accountForgotten);
        // watch() lets the test go on while the task runs and look at its outcome later;
        // awaitTask() would block here, as no answer comes.
        const auto report = watch(providers.liveTestApiProvider().reportCsv(u"s1"_qs));
        const auto result = watch(providers.liveTestApiProvider().result(u"s1"_qs));
        // Both requests must have reached the server before the sign-out, or there would be
        // nothing under way to call off.
        QVERIFY(server.waitForRequests(2));

        providers.sessionProvider()->signOut();
        QTRY_VERIFY(report->done && result->done);
        // The wording tells a cancelled request from one that failed in another way, such as a
        // timeout.
        QVERIFY2(report->errorText().contains(u"called off"_qs), qPrintable(report->errorText()));
        QVERIFY2(result->errorText().contains(u"called off"_qs), qPrintable(result->errorText()));
        QTRY_COMPARE(forgotten.count(), 1);
    }

    // What the previous teacher's pages held (their pictures) may go only once the pages have
    // gone; the navigation that follows a sign-out deletes them later, as a page stack does.
    void accountForgottenAfterThePagesHaveGone()
    {
        StubHttpServer server;
        server.setDefault(Answer::json(204, ""));
        const AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        Services providers(config,
                           StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
                                       .settings = {},
                                       .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)});
        Router *router = providers.routerProvider();
        // Stands for a page of the signed-in teacher. The QPointer turns null when the object is
        // deleted, which is how the handler below can tell whether the page was still there.
        QPointer page = new QObject;
        // deleteLater() only queues the deletion, so the page outlives the signal itself.
        // accountForgotten sent straight from the sign-out would find it still alive.
        connect(router, &Router::signedInChanged, page.data(), &QObject::deleteLater);
        bool pageGoneFirst = false;
        QSignalSpy forgotten(&providers, &Services::accountForgotten);
        connect(&providers, &Services::accountForgotten, this, [&] { pageGoneFirst = page.isNull(); });

        // From a running event loop, as a press on "Sign out" runs in the program.
        QEventLoop loop;
        connect(&providers, &Services::accountForgotten, &loop, &QEventLoop::quit);
        // A limit for the case that the signal does not come: the loop ends after two seconds and
        // the count below fails, instead of the test hanging.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        // A zero timer runs signOut() inside the loop. The queued deletion needs control to return
        // to a running loop, which a direct call before exec() would not give it.
        QTimer::singleShot(0, providers.sessionProvider(), &SessionController::signOut);
        loop.exec();
        QCOMPARE(forgotten.count(), 1);
        QVERIFY(pageGoneFirst);
    }

    // A cookie the back end set for one teacher (a load balancer's, a session's) never rides
    // along with the next teacher's requests on a shared panel.
    void signOutForgetsTheTeachersCookies()
    {
        StubHttpServer server;
        server.setHandler([](const StubHttpServer::Request &request) {
            if (request.path() == "/auth/v1/logout")
                return Answer::json(204, "");
            // The second teacher's sign-in is answered with another company and another address,
            // so the two sessions differ in more than their token.
            if (request.path() == "/auth/v1/token")
                return Answer::json(200,
                                    TestTokens::tokenAnswer(TestTokens::forCompany(u"c2"_qs, 3600s, u"bo@x.y"_qs), u"rb"_qs,
                                                            TestTokens::epochSecondsIn(3600s)));
            return Answer::json(200, R"({"data":{"ok":true}})").withHeader("set-cookie", "lb=first-teacher; Path=/");
        });
        const AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        Services providers(config,
                           StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
                                       .settings = {},
                                       .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)});
        // Searches from the back because auth requests are mixed in with the GraphQL ones.
        // "(none)" means that no GraphQL request was found, which keeps that case apart from a
        // request sent without a cookie, whose header is empty.
        const auto lastCookie = [&] {
            const auto requests = server.requests();
            const auto last = std::find_if(requests.crbegin(), requests.crend(),
                                           [](const StubHttpServer::Request &request) { return request.path() == "/graphql"; });
            return last == requests.crend() ? QByteArray("(none)") : last->header("cookie");
        };
        // The first answer sets the cookie and the second request must carry it. This shows that
        // cookies are kept at all; without it the empty cookie at the end would prove nothing.
        awaitTask(providers.graphqlProvider().query(u"{ ok }"_qs));
        awaitTask(providers.graphqlProvider().query(u"{ ok }"_qs));
        QCOMPARE(lastCookie(), QByteArray("lb=first-teacher"));

        // Not awaited, so the sign-in follows at once and the cookies must be gone even when both
        // teachers come right after each other.
        providers.sessionProvider()->signOut();
        awaitTask(providers.sessionProvider()->signIn(u"bo@x.y"_qs, u"secret-password"_qs));
        awaitTask(providers.graphqlProvider().query(u"{ ok }"_qs));
        QCOMPARE(lastCookie(), QByteArray());
    }

    void routerFollowsTheSession()
    {
        StubHttpServer server;
        server.setDefault(Answer::json(204, ""));
        auto store = std::make_shared<MemoryKeyValueStore>();
        const AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        Services providers(config,
                           StartValues{.store = store,
                                       .settings = {},
                                       .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)});
        Router *router = providers.routerProvider();
        QVERIFY(router->signedIn());
        providers.sessionProvider()->signOut();
        // Checked straight after signOut() with no turn of the event loop between, so the router
        // has to follow the session within that call.
        QVERIFY(!router->signedIn());
    }

    // The program closing mid-request: every waiter ends, with a failure, while the services
    // it returns to still exist; none is left suspended for ever.
    void waitersEndWhenTheContainerGoes()
    {
        StubHttpServer server;
        server.setDefault(Answer::neverAnswer());
        const AppConfig config{.backendBaseUrl = server.origin(), .authBaseUrl = server.origin(), .authApiKey = u"k"_qs};
        // Held by pointer so that the test can destroy the container in the middle and still look
        // at the watched tasks afterwards.
        auto providers = std::make_unique<Services>(
            config,
            StartValues{.store = std::make_shared<MemoryKeyValueStore>(),
                        .settings = {},
                        .session = AuthSession::fromTokens(TestTokens::forCompany(u"c1"_qs, 3600s), u"r1"_qs)});
        // One waiter comes in through a cached entry, the other directly through the API, because
        // the two are ended by different objects as the container goes.
        const auto listed = watch(providers->liveTestsProvider()->get());
        const auto asked = watch(providers->liveTestApiProvider().sessions(5));
        QVERIFY(server.waitForRequests(2));
        QVERIFY(!listed->done && !asked->done);

        providers.reset();
        // No event loop runs between the reset and these checks, so both tasks must have ended
        // inside the destructor. The entry's waiter may fail with any error; the direct request
        // has to report a NetworkException.
        QVERIFY(listed->done && listed->error);
        QVERIFY2(asked->failedWith<NetworkException>(), qPrintable(asked->errorText()));
    }

    void containerHandsOutOneOfEach()
    {
        auto store = std::make_shared<MemoryKeyValueStore>();
        // Nothing is sent in this test, so no server has to listen at the address. Timeouts are
        // left out as well, which lets the test see the default of 30 seconds.
        Services providers(AppConfig{.backendBaseUrl = u"http://127.0.0.1:9"_qs, .authBaseUrl = {}, .authApiKey = {}},
                           StartValues{.store = store, .settings = {}, .session = {}});
        QCOMPARE(providers.sessionProvider(), providers.sessionProvider());
        // These providers return references, so their addresses are compared; the ones that return
        // pointers are compared directly.
        QCOMPARE(&providers.graphqlProvider(), &providers.graphqlProvider());
        QCOMPARE(&providers.liveTestApiProvider(), &providers.liveTestApiProvider());
        QCOMPARE(&providers.authApiProvider(), &providers.authApiProvider());
        QCOMPARE(providers.liveTestsProvider(), providers.liveTestsProvider());
        QCOMPARE(providers.graphqlProvider().endpoint(), QUrl(u"http://127.0.0.1:9/graphql"_qs));
        QCOMPARE(providers.graphqlProvider().timeout(), 30000ms);
        QVERIFY(!providers.sessionProvider()->signedIn());
        // Properties are looked up by name at run time, so renaming one would still compile; these
        // two checks catch that and also that the property leads to the same object as the
        // function.
        QCOMPARE(providers.property("session").value<SessionController *>(), providers.sessionProvider());
        QCOMPARE(providers.property("liveTests").value<DataEntry *>(), providers.liveTestsProvider());
    }
};

QB_TEST_GUILESS_MAIN(TestProviders)
#include "test_providers.moc"
