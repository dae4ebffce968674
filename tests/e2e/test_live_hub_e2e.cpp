#include "auth/session_controller.h"
#include "await_task.h"
#include "live/run_handle.h"
#include "live/run_pool.h"
#include "live/signalr_host_hub.h"
#include "memory_key_value_store.h"
#include "shell/services.h"
#include "signalr/hub_errors.h"
#include "simulator_process.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

#include <set>

using namespace std::chrono_literals;
using JsonValue = nlohmann::ordered_json;

namespace {

QString text(const JsonValue &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Connection events seen on a hub, in order.
struct ConnectionLog {
    QList<bool> online;
    void listen(HostEventChannel &channel, QObject *context)
    {
        QObject::connect(&channel, &HostEventChannel::delivered, context, [this](const HostEvent &event) {
            if (const auto *connection = std::get_if<ConnectionEvent>(&event))
                online << connection->online;
        });
    }
};

} // namespace

// The live engine against the simulator's hub: real negotiate, WebSocket, JSON protocol,
// reconnects and refusals.
class TestLiveHubE2e : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    std::unique_ptr<Services> providers;
    QNetworkAccessManager network;

    QString startRun(const QString &email = SimulatorProcess::demoTeacher())
    {
        const JsonValue run = sim.control(QStringLiteral("runs"), JsonValue{{"email", email.toStdString()}, {"testId", "lt-kinematics"}, {"wholeCourse", true}});
        return text(run.at("id"));
    }

    // Long polling (or event streams), every hub request checked for its token, and the
    // session's token refreshed to one of `seconds`.
    void useHttpTransportsWithTokensOf(int seconds, bool eventStreams)
    {
        sim.control(QStringLiteral("hub/transports"), JsonValue{{"webSockets", false}, {"serverSentEvents", eventStreams}});
        sim.control(QStringLiteral("hub/auth"), JsonValue{{"everyRequest", true}});
        sim.control(QStringLiteral("token-lifetime"), JsonValue{{"seconds", seconds}});
        awaitTask(providers->sessionProvider()->refresh());
    }

    // The run held to the end on the one connection it began with.
    void expectStillTheConnection(const JsonValue &opened)
    {
        const JsonValue held = sim.control(QStringLiteral("hub/connections"));
        QCOMPARE(int(held.size()), 1);
        QCOMPARE(text(held.at(0).at("connectionId")), text(opened.at(0).at("connectionId")));
    }

    // The transports of the hub's connections.
    QStringList hostTransports()
    {
        QStringList transports;
        for (const JsonValue &connection : sim.control(QStringLiteral("hub/connections")))
            transports << text(connection.at("transport"));
        return transports;
    }

    // A hub of our own with short reconnect delays, signed in as Asha.
    std::shared_ptr<SignalrHostHub> quickHub(std::vector<std::chrono::milliseconds> delays)
    {
        HubConnectionOptions options;
        options.reconnectDelays = std::move(delays);
        options.keepAliveInterval = 500ms;
        QPointer<SessionController> session = providers->sessionProvider();
        auto token = [session]() -> QCoro::Task<std::optional<QString>> { co_return co_await session->validToken(); };
        return std::make_shared<SignalrHostHub>(providers->configProvider().liveTestHubUri(), token, network, options);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(sim.start({QStringLiteral("--no-students")}), qPrintable(sim.errorText())); }

    void init()
    {
        sim.control(QStringLiteral("reset"), JsonValue::object());
        const AppConfig config{
            .backendBaseUrl = sim.origin(), .authBaseUrl = sim.origin(), .authApiKey = SimulatorProcess::defaultAuthKey()};
        providers = std::make_unique<Services>(
            config, StartValues{.store = std::make_shared<MemoryKeyValueStore>(), .settings = {}, .session = {}});
        try {
            awaitTask(providers->sessionProvider()->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
        } catch (const std::exception &failure) {
            QFAIL(failure.what());
        }
        QVERIFY(providers->sessionProvider()->signedIn());
    }

    void cleanup() { providers.reset(); }

    // A whole run, over whichever transport the network lets through: the client falls back from
    // WebSockets to Server-Sent Events to long polling as the standard clients do. Midway the
    // network drops the connection; the panel reconnects over the same transport and goes on.
    void hostsARunFromLobbyToResults_data()
    {
        QTest::addColumn<bool>("webSockets");
        QTest::addColumn<bool>("eventStreams");
        QTest::addColumn<QString>("transport");
        QTest::newRow("WebSockets") << true << true << QStringLiteral("WebSockets");
        QTest::newRow("WebSockets refused: Server-Sent Events") << false << true << QStringLiteral("ServerSentEvents");
        QTest::newRow("WebSockets and event streams refused: long polling") << false << false << QStringLiteral("LongPolling");
    }
    void hostsARunFromLobbyToResults()
    {
        QFETCH(bool, webSockets);
        QFETCH(bool, eventStreams);
        QFETCH(QString, transport);
        sim.control(QStringLiteral("hub/transports"), JsonValue{{"webSockets", webSockets}, {"serverSentEvents", eventStreams}});

        const QString sessionId = startRun();
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);
        QCOMPARE(run->state().title, QStringLiteral("Kinematics Quick Check"));
        QVERIFY(run->state().total > 0);
        QCOMPARE(hostTransports(), QStringList{transport});

        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/join"), JsonValue{{"count", 5}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().lobby.joined, 5, 5000);

        run->next();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Question, 5000);
        QCOMPARE(run->state().question->index, 0);
        QCOMPARE(run->state().answered.of, 5);

        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/answer"), JsonValue{{"count", 3}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().answered.count, 3, 5000);

        // The connection drops mid-question; the panel says offline, reconnects, rejoins.
        QList<bool> online;
        connect(run, &RunController::stateChanged, this, [&] {
            if (online.isEmpty() || online.last() != run->state().online)
                online << run->state().online;
        });
        const JsonValue dropped = sim.control(QStringLiteral("hub/drop"), JsonValue{{"sessionId", sessionId.toStdString()}});
        QCOMPARE(dropped.at("dropped").get<int>(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(online, (QList<bool>{false, true}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(hostTransports(), QStringList{transport}, 5000);
        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/answer"), JsonValue{{"count", 1}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().answered.count, 4, 5000);
        QCOMPARE(run->state().phase, RunPhase::Question);

        run->lock();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Locked, 5000);
        run->reveal();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Revealed, 5000);
        QCOMPARE(run->state().reveal->correctCount + run->state().reveal->wrongCount, 4);

        run->finish();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Finished, 5000);
        QVERIFY(run->state().finished);
        QCOMPARE(run->state().finished->leaderboard.size(), 5);
        QVERIFY(!run->state().busy);
        QVERIFY(!run->state().error);
        QCOMPARE(online, (QList<bool>{false, true}));

        // Every transport request went out over the transport that got through, with the
        // token in a header, never in the address.
        const JsonValue requests = sim.control(QStringLiteral("requests?path=/hubs/study/livetest"));
        for (const JsonValue &request : requests) {
            if (request.at("path") != "/hubs/study/livetest" || !request.contains("transport"))
                continue;
            const QString used = request.at("transport").is_string() ? text(request.at("transport")) : QString();
            QVERIFY2(used == transport || request.value("upgrade", false) || request.value("status", 0) == 403,
                     request.dump().c_str());
            if (transport != QLatin1String("WebSockets"))
                QVERIFY2(!request.at("query").contains("access_token") || request.value("upgrade", false),
                         request.dump().c_str());
        }
    }

    // The token the connection was opened with expires mid-run, on a hub that checks the
    // bearer on every request of a connection: each poll and send asks for the token as it
    // goes, so the run holds on its one connection from the lobby to the results.
    void holdsARunWhileItsTokenExpires_data()
    {
        QTest::addColumn<bool>("eventStreams");
        QTest::addColumn<QString>("transport");
        QTest::newRow("Server-Sent Events") << true << QStringLiteral("ServerSentEvents");
        QTest::newRow("long polling") << false << QStringLiteral("LongPolling");
    }
    void holdsARunWhileItsTokenExpires()
    {
        QFETCH(bool, eventStreams);
        QFETCH(QString, transport);
        // Tokens of 3 s: each request finds its token about to expire and refreshes it first.
        useHttpTransportsWithTokensOf(3, eventStreams);

        const QString sessionId = startRun();
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);
        const JsonValue opened = sim.control(QStringLiteral("hub/connections"));
        QCOMPARE(int(opened.size()), 1);
        QCOMPARE(text(opened.at(0).at("transport")), transport);
        bool wentOffline = false;
        connect(run, &RunController::stateChanged, this, [&] { wentOffline = wentOffline || !run->state().online; });

        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/join"), JsonValue{{"count", 4}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().lobby.joined, 4, 5000);
        QTest::qWait(4000); // the token of the connection's first requests has expired
        run->next();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Question, 5000);
        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/answer"), JsonValue{{"count", 3}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().answered.count, 3, 5000);
        QTest::qWait(4000);
        run->lock();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Locked, 5000);
        run->reveal();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Revealed, 5000);
        run->finish();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Finished, 5000);
        QCOMPARE(run->state().finished->leaderboard.size(), 4);
        QVERIFY(!run->state().error);

        // Held to the end on the connection it began with; nothing was refused on the way, and
        // the requests of that one connection carried one fresh token after another.
        QVERIFY(!wentOffline);
        expectStillTheConnection(opened);
        std::set<std::string> tokens;
        for (const JsonValue &request : sim.control(QStringLiteral("requests?path=/hubs/study/livetest"))) {
            QVERIFY2(request.value("status", 0) != 401, request.dump().c_str());
            if (request.at("path") == "/hubs/study/livetest" && request.at("tokenId").is_string())
                tokens.insert(request.at("tokenId").get<std::string>());
        }
        QVERIFY2(tokens.size() >= 3, std::to_string(tokens.size()).c_str());
    }

    // The auth service answers 503 for 30 s in the token's last minute: every poll and send
    // tries the refresh and fails, yet the token in hand is still good, so a long-polling run
    // holds on its one connection and takes a new token once the service is back.
    void holdsARunWhileTheAuthServiceIsDown()
    {
        // Tokens of 50 s: each one is inside the last minute from the start.
        useHttpTransportsWithTokensOf(50, false);

        const QString sessionId = startRun();
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);
        const JsonValue opened = sim.control(QStringLiteral("hub/connections"));
        QCOMPARE(int(opened.size()), 1);
        QCOMPARE(text(opened.at(0).at("transport")), QStringLiteral("LongPolling"));
        bool wentOffline = false;
        connect(run, &RunController::stateChanged, this, [&] { wentOffline = wentOffline || !run->state().online; });
        sim.control(QStringLiteral("faults"), JsonValue{{"path", "/auth/v1/token"}, {"forMs", 30000}, {"status", 503}, {"body", {{"message", "down"}}}});
        QElapsedTimer down;
        down.start();
        QTest::qWait(1000); // a refresh already under way has landed
        const QString tokenBefore = providers->sessionProvider()->value()->accessToken();
        int joined = 0;
        while (down.elapsed() < 30000) {
            // Traffic on the connection: each push ends a poll, and the next one asks for a token.
            sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/join"), JsonValue{{"count", 1}});
            ++joined;
            QTRY_COMPARE_WITH_TIMEOUT(run->state().lobby.joined, joined, 5000);
            // Read only while the service is surely still down: its 30 s began before this timer.
            if (down.elapsed() < 29000)
                QCOMPARE(providers->sessionProvider()->value()->accessToken(), tokenBefore);
            QTest::qWait(2500);
        }

        // Back: the next request refreshes, and the run goes on to its results.
        run->next();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Question, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(providers->sessionProvider()->value()->accessToken() != tokenBefore, 10000);
        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/answer"), JsonValue{{"count", 2}});
        QTRY_COMPARE_WITH_TIMEOUT(run->state().answered.count, 2, 5000);
        run->finish();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Finished, 5000);
        QVERIFY(!run->state().error);

        QVERIFY(!wentOffline);
        expectStillTheConnection(opened);
        int refusedRefreshes = 0;
        for (const JsonValue &request : sim.control(QStringLiteral("requests?path=/auth/v1/token")))
            refusedRefreshes += request.value("status", 0) == 503 ? 1 : 0;
        QVERIFY2(refusedRefreshes >= 5, std::to_string(refusedRefreshes).c_str());
        for (const JsonValue &request : sim.control(QStringLiteral("requests?path=/hubs/study/livetest")))
            QVERIFY2(request.value("status", 0) != 401, request.dump().c_str());
    }

    void anotherTeachersRunShowsTheHubsReason()
    {
        const QString karansRun = startRun(QStringLiteral("karan.shah@quillbay.test"));
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = karansRun, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_VERIFY_WITH_TIMEOUT(run->state().error.has_value(), 10000);
        QCOMPARE(*run->state().error, QStringLiteral("Only the teacher who started this live test can host it."));
        QCOMPARE(run->state().phase, RunPhase::Connecting);
        QVERIFY(!run->state().online);
    }

    void droppedSocketComesBackWithAFreshSnapshot()
    {
        const QString sessionId = startRun();
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);

        // While the panel is away, students join; the rejoin must bring them.
        const QString joinPath = QStringLiteral("runs/") + sessionId + QStringLiteral("/join");
        QList<bool> online;
        connect(run, &RunController::stateChanged, this, [&] {
            if (online.isEmpty() || online.last() != run->state().online)
                online << run->state().online;
        });
        sim.control(QStringLiteral("faults"), JsonValue{{"path", "/hubs/study/livetest"}, {"method", "POST"}, {"count", 1}, {"delayMs", 300}});
        sim.control(QStringLiteral("hub/drop"), JsonValue{{"sessionId", sessionId.toStdString()}});
        QTRY_VERIFY_WITH_TIMEOUT(online.contains(false), 5000);
        sim.control(joinPath, JsonValue{{"count", 4}});
        QTRY_COMPARE_WITH_TIMEOUT(online, (QList<bool>{false, true}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(run->state().lobby.joined, 4, 5000);
        QCOMPARE(run->state().phase, RunPhase::Lobby);
    }

    void aHubClosingWithAnErrorIsJoinedAgain()
    {
        const QString sessionId = startRun();
        RunHandle handle(*providers->runProvider(),
                         RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0});
        RunController *run = handle.controller();
        QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);

        // No reconnect allowed: only a new join brings the hub's events back.
        sim.control(QStringLiteral("hub/close"), JsonValue{{"sessionId", sessionId.toStdString()}, {"error", "Restarting."}});
        QTRY_VERIFY_WITH_TIMEOUT(!run->state().online, 5000);
        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/join"), JsonValue{{"count", 3}});
        QTRY_VERIFY_WITH_TIMEOUT(run->state().online, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(run->state().lobby.joined, 3, 5000);
        const JsonValue connections = sim.control(QStringLiteral("hub/connections"));
        QCOMPARE(int(connections.size()), 1);
        QCOMPARE(text(connections.at(0).at("runs").at(0)), sessionId);
    }

    void givingUpAfterEightAttemptsSaysOfflineOnce()
    {
        const QString sessionId = startRun();
        auto hub = quickHub(std::vector<std::chrono::milliseconds>(8, 20ms));
        ConnectionLog log;
        log.listen(hub->events(), this);
        awaitTask(hub->host(sessionId));

        // Every reconnect attempt is refused at negotiation.
        sim.control(QStringLiteral("faults"),
                                   JsonValue{{"path", "/hubs/study/livetest/negotiate"}, {"count", 20}, {"status", 503}});
        sim.control(QStringLiteral("hub/drop"), JsonValue{{"sessionId", sessionId.toStdString()}});
        QTRY_COMPARE_WITH_TIMEOUT(log.online.size(), 2, 10000);
        QTest::qWait(300);
        QCOMPARE(log.online, (QList<bool>{false, false})); // reconnecting, then closed: once each
        const JsonValue requests = sim.control(QStringLiteral("requests?path=/hubs/study/livetest/negotiate"));
        QCOMPARE(int(requests.size()), 1 + 8);
        awaitTask(hub->disconnect());
    }

    void disconnectWhileReconnectingIsSilent()
    {
        const QString sessionId = startRun();
        auto hub = quickHub({0ms, 5000ms});
        ConnectionLog log;
        log.listen(hub->events(), this);
        awaitTask(hub->host(sessionId));

        sim.control(QStringLiteral("faults"),
                                   JsonValue{{"path", "/hubs/study/livetest/negotiate"}, {"count", 5}, {"status", 503}});
        sim.control(QStringLiteral("hub/drop"), JsonValue{{"sessionId", sessionId.toStdString()}});
        QTRY_COMPARE_WITH_TIMEOUT(log.online, QList<bool>{false}, 5000);
        awaitTask(hub->disconnect());
        QTest::qWait(300);
        QCOMPARE(log.online, QList<bool>{false});
    }

    // A command while the client reconnects fails at once and leaves the connection to come
    // back; joined again, the next command goes and its event comes back to the panel.
    void commandWhileReconnectingWaitsForTheJoin()
    {
        const QString sessionId = startRun();
        auto hub = quickHub({0ms, 1500ms});
        QList<int> questions;
        connect(&hub->events(), &HostEventChannel::delivered, this, [&questions](const HostEvent &event) {
            if (const auto *question = std::get_if<QuestionEvent>(&event))
                questions << question->question.index;
        });
        ConnectionLog log;
        log.listen(hub->events(), this);
        awaitTask(hub->host(sessionId));

        sim.control(QStringLiteral("faults"),
                                   JsonValue{{"path", "/hubs/study/livetest/negotiate"}, {"count", 1}, {"status", 503}});
        sim.control(QStringLiteral("hub/drop"), JsonValue{{"sessionId", sessionId.toStdString()}});
        QTRY_COMPARE_WITH_TIMEOUT(log.online, QList<bool>{false}, 5000);
        sim.control(QStringLiteral("runs/") + sessionId + QStringLiteral("/join"), JsonValue{{"count", 2}});
        QVERIFY_THROWS_EXCEPTION(HubConnectionError, awaitTask(hub->send(sessionId, HostCommand::showQuestion(0))));
        QCOMPARE(text(sim.control(QStringLiteral("runs/") + sessionId).at("status")), QStringLiteral("LOBBY"));

        QTRY_COMPARE_WITH_TIMEOUT(log.online, (QList<bool>{false, true}), 10000);
        awaitTask(hub->host(sessionId));
        awaitTask(hub->send(sessionId, HostCommand::showQuestion(0)));
        QTRY_COMPARE_WITH_TIMEOUT(questions, QList<int>{0}, 5000);
        QCOMPARE(int(sim.control(QStringLiteral("hub/connections")).size()), 1);
        awaitTask(hub->disconnect());
    }
};

QB_TEST_GUILESS_MAIN(TestLiveHubE2e)
#include "test_live_hub_e2e.moc"
