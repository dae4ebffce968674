/*
 * Drives the program's services against a simulated backend process and checks what comes back
 * over the wire: sign-in, token refresh, the cached lists, the live test calls and the error
 * texts. One simulator serves the whole run, while each test gets an empty in-memory store and a
 * new Services built on it. Tests steer the simulator through its control paths, call the
 * services, wait with awaitTask, then read the session, the store or the simulator's request log.
 * The log has to be cleared just before the step whose requests are to be counted.
 */
#include "api/live_test_api.h"
#include "auth/auth_api.h"
#include "await_task.h"
#include "core/failures.h"
#include "memory_key_value_store.h"
#include "shell/services.h"
#include "simulator_process.h"
#include "store/store_keys.h"
#include "test_main.h"

#include <QTest>

using J = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Reads the property through the meta-object of the type held in the variant, so one helper serves
// every list's items. The item must hold a gadget that declares the property; neither is checked
// here.
QString field(const QVariant &item, const char *property)
{
    const QMetaObject *meta = QMetaType(item.metaType()).metaObject();
    return meta->property(meta->indexOfProperty(property)).readOnGadget(item.constData()).toString();
}

QStringList fieldOfEach(const QVariant &list, const char *property)
{
    QStringList values;
    for (const QVariant &item : list.toList())
        values.append(field(item, property));
    return values;
}

// GraphQL requests the simulator received since the log was cleared, by operation name.
QStringList operationsSeen(SimulatorProcess &sim)
{
    QStringList names;
    const J log = sim.control(u"requests?path=/graphql"_qs);
    // The reply may be an object holding the list under "requests" or the bare list. Any other
    // shape gives no names.
    const J &requests = log.is_object() && log.contains("requests") ? log["requests"] : log;
    if (requests.is_array()) {
        for (const J &request : requests) {
            // An entry without a text operation name is skipped, so an empty result means no named
            // operation, not necessarily no request.
            if (request.contains("operationName") && request["operationName"].is_string())
                names.append(QString::fromStdString(request["operationName"].get<std::string>()));
        }
    }
    return names;
}
} // namespace

class TestBackendE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatorProcess> m_sim;
    // Shared with the Services of the current test, so a test can read exactly what the session
    // controller wrote.
    std::shared_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<Services> m_providers;

    // Reads the simulator's origin, so it may only be called once initTestCase has started the
    // process. One origin answers for both the backend and sign-in.
    AppConfig config() const
    {
        return AppConfig{
            .backendBaseUrl = m_sim->origin(), .authBaseUrl = m_sim->origin(), .authApiKey = SimulatorProcess::defaultAuthKey()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sim = std::make_unique<SimulatorProcess>();
        QVERIFY2(m_sim->start({u"--no-students"_qs}), qPrintable(m_sim->errorText()));
    }

    // Qt Test runs this before each test function and each data row. The simulator is reset before
    // the new Services exist, so they never hold a session from before the reset.
    void init()
    {
        m_sim->control(u"reset"_qs, J::object());
        m_store = std::make_shared<MemoryKeyValueStore>();
        m_providers = std::make_unique<Services>(config(), StartValues{.store = m_store, .settings = {}, .session = {}},
                                                 ServiceTimeouts{.request = 10s, .signOut = 5s});
    }

    // Runs after a failed test too, so the services are gone before init resets the simulator
    // again.
    void cleanup() { m_providers.reset(); }

    void signInRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // This row and the next expect the same text: the refusal does not tell whether the email
        // exists.
        QTest::newRow("wrong password") << SimulatorProcess::demoTeacher() << u"not-it"_qs << u"Wrong email or password."_qs;
        QTest::newRow("unknown email") << u"nobody@quillbay.test"_qs << SimulatorProcess::demoPassword()
                                       << u"Wrong email or password."_qs;
        QTest::newRow("email not confirmed") << u"meera.pillai@quillbay.test"_qs << SimulatorProcess::demoPassword()
                                             << u"Confirm your email first (see the mail from QuillBay), then sign in."_qs;
    }
    void signInRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        try {
            awaitTask(m_providers->sessionProvider()->signIn(email, password));
            QFAIL("signed in");
        } catch (const AuthException &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!m_providers->sessionProvider()->signedIn());
    }

    void signInAndRefreshRotateTheRefreshToken()
    {
        SessionController *session = m_providers->sessionProvider();
        // The spaces around the email must not reach the server as part of it.
        awaitTask(session->signIn(u"  "_qs + SimulatorProcess::demoTeacher() + u" "_qs, SimulatorProcess::demoPassword()));
        QVERIFY(session->signedIn());
        QCOMPARE(session->displayName(), u"Asha Verma"_qs);
        QCOMPARE(session->companyIdText(), u"co-sunrise"_qs);
        QVERIFY(session->canRunLiveTests());
        // Taken before the refresh, which replaces the session's value.
        const QString firstRefresh = session->value()->refreshToken();
        // Compared as text: ordered_json keeps the order of keys, so the same session dumps to the
        // same string.
        QCOMPARE(m_store->values.value(StoreKeys::session()), QString::fromStdString(session->value()->toJson().dump()));

        const auto refreshed = awaitTask(session->refresh());
        QVERIFY(refreshed);
        QVERIFY(refreshed->refreshToken() != firstRefresh);
        QCOMPARE(session->companyIdText(), u"co-sunrise"_qs);
        QCOMPARE(m_store->values.value(StoreKeys::session()), QString::fromStdString(refreshed->toJson().dump()));

        // Not awaited, and no event loop runs before the next check: the stored session must be
        // gone when signOut returns.
        session->signOut();
        QVERIFY(!m_store->values.contains(StoreKeys::session()));
    }

    void expiredTokenIsRefreshedBeforeTheRequest()
    {
        // Set before signing in, because it applies to tokens issued from then on. With 30 s left
        // the token has not run out when the lists are asked for, so the controller has to renew
        // it ahead of its expiry.
        m_sim->control(u"token-lifetime"_qs, J{{"seconds", 30}});
        SessionController *session = m_providers->sessionProvider();
        awaitTask(session->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
        const QString expiring = session->value()->accessToken();
        // Raised again so that the replacement token is a long-lived one.
        m_sim->control(u"token-lifetime"_qs, J{{"seconds", 3600}});
        const auto tests = awaitTask(m_providers->liveTestApiProvider().liveTests());
        QVERIFY(!tests.isEmpty());
        QVERIFY(session->value()->accessToken() != expiring);
    }

    void switchingTheCoachingReloadsTheListsAndARefreshDoesNot()
    {
        SessionController *session = m_providers->sessionProvider();
        awaitTask(session->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
        DataEntry *tests = m_providers->liveTestsProvider();
        DataEntry *runs = m_providers->pastSessionsProvider();
        DataEntry *companies = m_providers->companiesProvider();
        const auto loadAll = [&] {
            awaitTask(tests->get());
            awaitTask(runs->get());
            awaitTask(companies->get());
        };
        loadAll();
        QCOMPARE(fieldOfEach(companies->value(), "companyId"), (QStringList{u"co-sunrise"_qs, u"co-lakeview"_qs}));
        const QStringList sunriseTests = fieldOfEach(tests->value(), "id");
        QVERIFY(!sunriseTests.isEmpty());

        // Forgets the first load, so that the log holds only what the refresh and the second load
        // cause.
        m_sim->control(u"requests"_qs, std::nullopt, "DELETE");
        awaitTask(session->refresh());
        loadAll();
        // The new token must leave the loaded lists in place: all three get() calls are answered
        // without a GraphQL operation.
        QCOMPARE(operationsSeen(*m_sim), QStringList{});

        awaitTask(session->switchCompany(u"co-lakeview"_qs));
        QCOMPARE(session->companyIdText(), u"co-lakeview"_qs);
        loadAll();
        const QStringList seen = operationsSeen(*m_sim);
        // Looks for each name rather than comparing the list, so order and repeats do not matter.
        QVERIFY2(seen.contains(u"TeacherSetActiveCompany"_qs), qPrintable(seen.join(u',')));
        QVERIFY(seen.contains(u"TeacherLiveTests"_qs));
        QVERIFY(seen.contains(u"TeacherLiveTestSessions"_qs));
        QVERIFY(seen.contains(u"TeacherMyCompanies"_qs));
        const QStringList lakeviewTests = fieldOfEach(tests->value(), "id");
        // The two companies share no test, so one sunrise id here would mean the old list was
        // kept.
        for (const QString &id : lakeviewTests)
            QVERIFY2(!sunriseTests.contains(id), qPrintable(id));
    }

    void everyLiveTestDocumentIsAccepted()
    {
        SessionController *session = m_providers->sessionProvider();
        awaitTask(session->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
        LiveTestApi &api = m_providers->liveTestApiProvider();

        const auto tests = awaitTask(api.liveTests());
        QVERIFY(!tests.isEmpty());
        const auto past = awaitTask(api.sessions(100));
        QVERIFY(!past.isEmpty());

        // A test of a course with batches, and the batches that may take it.
        LiveTestCard withBatches;
        // Declared outside the loop because it must still hold the chosen test's batches
        // afterwards. If no test has any, it ends empty and the check below stops the test before
        // withBatches is used.
        QList<LiveTestBatch> batches;
        for (const LiveTestCard &card : tests) {
            batches = awaitTask(api.batches(card.id));
            if (!batches.isEmpty()) {
                withBatches = card;
                break;
            }
        }
        QVERIFY(!batches.isEmpty());

        // The three starts use the same test with different arguments: chosen batches, a whole
        // course with automatic settings, and a whole course with no course named. Each must be
        // accepted and give a run id.
        const auto byBatches = awaitTask(api.start(withBatches.id, std::nullopt, {batches.first().batchId}));
        QVERIFY(!byBatches.id.isEmpty());
        QCOMPARE(byBatches.status, SessionStatus::Lobby);
        const auto wholeCourse
            = awaitTask(api.start(withBatches.id, AutoSettings{true, true, 5, 0}, {}, {withBatches.courseIds.first()}, true));
        QVERIFY(!wholeCourse.id.isEmpty());
        const auto noCourseList = awaitTask(api.start(withBatches.id, AutoSettings{}, {}, {}, true));
        QVERIFY(!noCourseList.id.isEmpty());

        // Zero is a valid count; what matters is that the server accepts the call.
        QVERIFY(awaitTask(api.inviteAgain(byBatches.id)) >= 0);

        const LiveTestSession finished = [&] {
            for (const LiveTestSession &run : past) {
                if (run.status == SessionStatus::Finished)
                    return run;
            }
            // With no finished run the id is empty, which the next check catches before a result
            // is asked for.
            return LiveTestSession();
        }();
        QVERIFY(!finished.id.isEmpty());
        const auto result = awaitTask(api.result(finished.id));
        QCOMPARE(result.session.id, finished.id);
        QVERIFY(!result.leaderboard.isEmpty());
        // Equal neighbours pass, so ties are allowed: ranks 1, 2, 2, 4 are in order, 1, 3, 2 are
        // not.
        for (qsizetype i = 1; i < result.leaderboard.size(); ++i)
            QVERIFY(result.leaderboard.at(i - 1).rank <= result.leaderboard.at(i).rank);

        const QByteArray csv = awaitTask(api.reportCsv(finished.id));
        QVERIFY(!csv.isEmpty());
        try {
            // The space, slashes and dots in this id must still end in an HTTP refusal reported as
            // a failed download, not as an expired session.
            awaitTask(api.reportCsv(u"no such run/../x"_qs));
            QFAIL("downloaded a report of no run");
        } catch (const SessionExpiredException &) {
            QFAIL("the session is valid");
        } catch (const GraphqlException &e) {
            QVERIFY2(e.message().startsWith(u"The report could not be downloaded (HTTP "_qs), qPrintable(e.message()));
        }
    }

    void serverWithoutLiveTestsIsNamed()
    {
        // Switched off before signing in: the sign-in must still work, and only the list request
        // fails.
        m_sim->control(u"live-tests"_qs, J{{"enabled", false}});
        awaitTask(m_providers->sessionProvider()->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
        try {
            awaitTask(m_providers->liveTestApiProvider().liveTests());
            QFAIL("no failure");
        } catch (const GraphqlException &e) {
            // Checks messageOf, the text made for the teacher, rather than the exception's own
            // message.
            QCOMPARE(messageOf(e),
                     u"Live tests are not on this server yet. Ask your admin to update QuillBay Study, then try again."_qs);
        }
    }
};

QB_TEST_GUILESS_MAIN(TestBackendE2e)
#include "test_backend_e2e.moc"
