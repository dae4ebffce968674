#include "core/failures.h"
#include "live/signalr_host_hub.h"
#include "signalr/hub_errors.h"
#include "signalr_test_server.h"
#include "task_result.h"
#include "test_main.h"

#include <QNetworkAccessManager>
#include <QTest>

namespace {

constexpr int waitMs = 5000;

QString sessionId()
{
    return QStringLiteral("s-1");
}

QString hostAnswered()
{
    return QStringLiteral("host");
}

// One record from the hub: the answer to the first invocation, or a lobby push that counts
// the pushes so far.
QByteArray record(const QString &step, int &pushes)
{
    const Json::Value message = step == QLatin1String("answer")
        ? Json::Value{{"type", 3}, {"invocationId", "0"}, {"result", Json::Value::object()}}
        : Json::Value{{"type", 1}, {"target", "lobby"}, {"arguments", Json::Value::array({{{"joined", ++pushes}}})}};
    return QByteArray::fromStdString(message.dump()) + '\x1e';
}

TokenSource noToken()
{
    return []() -> QCoro::Task<std::optional<QString>> { co_return QString(); };
}

std::optional<Json::Value> answerEmpty(const Json::Value &)
{
    return Json::Value{{"result", Json::Value::object()}};
}

// The methods the hub was asked for, in order.
QStringList invokedMethods(const SignalrTestServer &server)
{
    QStringList methods;
    for (const Json::Value &message : server.received) {
        if (message.value("type", 0) == 1 && message.contains("invocationId"))
            methods << QString::fromStdString(message.at("target").get<std::string>());
    }
    return methods;
}

// What reaches the listeners: "online", "offline", "lobby N".
QStringList &listen(SignalrHostHub &hub, QObject *context, QStringList &heard)
{
    QObject::connect(&hub.events(), &HostEventChannel::delivered, context, [&heard](const HostEvent &event) {
        if (const auto *connection = std::get_if<ConnectionEvent>(&event))
            heard << (connection->online ? QStringLiteral("online") : QStringLiteral("offline"));
        else if (const auto *lobby = std::get_if<LobbyEvent>(&event))
            heard << QStringLiteral("lobby %1").arg(lobby->lobby.joined);
    });
    return heard;
}

QCoro::Task<> hostAndNote(SignalrHostHub &hub, QStringList &heard)
{
    co_await hub.host(sessionId());
    heard << hostAnswered();
}

} // namespace

class TestSignalrHostHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pushes reach the listeners in one go, yet "Host"'s caller resumes between the pushes
    // before its answer and those after it, as they came off the wire: a snapshot applied
    // after a later push would undo that push.
    void keepsPushesInOrderWithTheAnswer_data()
    {
        QTest::addColumn<QString>("frames"); // frames apart by '|', records by ' '
        QTest::addColumn<QString>("heard");
        QTest::newRow("answer between pushes, one frame") << "push answer push"
                                                          << "lobby 1, host, lobby 2";
        QTest::newRow("answer between pushes, three frames") << "push|answer|push"
                                                             << "lobby 1, host, lobby 2";
        QTest::newRow("answer first") << "answer push push"
                                      << "host, lobby 1, lobby 2";
        QTest::newRow("answer last") << "push push answer"
                                     << "lobby 1, lobby 2, host";
    }
    void keepsPushesInOrderWithTheAnswer()
    {
        QFETCH(QString, frames);
        QFETCH(QString, heard);

        SignalrTestServer server;
        server.respond = [](const Json::Value &) { return std::optional<Json::Value>(); }; // answered below
        QNetworkAccessManager network;
        SignalrHostHub hub(
            server.hubUrl(), []() -> QCoro::Task<std::optional<QString>> { co_return QString(); }, network);
        QStringList order;
        connect(&hub.events(), &HostEventChannel::delivered, this, [&order](const HostEvent &event) {
            if (const auto *lobby = std::get_if<LobbyEvent>(&event))
                order << QStringLiteral("lobby %1").arg(lobby->lobby.joined);
        });

        auto hosting = hostAndNote(hub, order);
        QTRY_COMPARE_WITH_TIMEOUT(server.messagesOfType(1), 1, waitMs);
        int pushes = 0;
        for (const QString &frame : frames.split(QLatin1Char('|'))) {
            QByteArray records;
            for (const QString &step : frame.split(QLatin1Char(' ')))
                records += record(step, pushes);
            server.sendText(records);
        }
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, waitMs);
        QCOMPARE(order.join(QStringLiteral(", ")), heard);
        awaitDisconnect(hub);
    }

    // A press while the client reconnects must not throw the reconnecting connection away for
    // one that never joined the run: the hub would take the command, and the panel, not its
    // host any more, would never hear of the run again.
    void aCommandWhileReconnectingFailsAndTheConnectionComesBackToJoin()
    {
        SignalrTestServer server;
        server.respond = &answerEmpty;
        QNetworkAccessManager network;
        HubConnectionOptions options;
        options.reconnectDelays = {std::chrono::milliseconds(0), std::chrono::milliseconds(400)};
        SignalrHostHub hub(server.hubUrl(), noToken(), network, options);
        QStringList heard;
        listen(hub, this, heard);
        const auto joined = watch(hub.host(sessionId()));
        QTRY_VERIFY_WITH_TIMEOUT(joined->value, waitMs);

        int refusals = 1;
        server.negotiate = [&](const SignalrTestServer::HttpRequest &) -> std::optional<SignalrTestServer::HttpAnswer> {
            if (refusals-- > 0)
                return SignalrTestServer::HttpAnswer{.status = 503, .reason = "Service Unavailable", .body = {}};
            return SignalrTestServer::accept(int(server.negotiations.size()));
        };
        server.dropSocket();
        QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{QStringLiteral("offline")}, waitMs);

        const auto whileAway = watch(hub.send(sessionId(), HostCommand{HostCommand::Kind::Reveal}));
        QTRY_VERIFY_WITH_TIMEOUT(whileAway->done, waitMs);
        QCOMPARE(messageOf(whileAway->error),
                 QStringLiteral("No connection to the live test server. Check the internet and try again."));

        // Its own reconnect brings the connection back; until it joins, commands still wait.
        QTRY_COMPARE_WITH_TIMEOUT(heard, (QStringList{QStringLiteral("offline"), QStringLiteral("online")}), waitMs);
        const auto beforeJoining = watch(hub.send(sessionId(), HostCommand{HostCommand::Kind::Reveal}));
        QTRY_VERIFY_WITH_TIMEOUT(beforeJoining->done, waitMs);
        QVERIFY(beforeJoining->error);

        const auto joinedAgain = watch(hub.host(sessionId()));
        QTRY_VERIFY_WITH_TIMEOUT(joinedAgain->value, waitMs);
        const auto revealed = watch(hub.send(sessionId(), HostCommand{HostCommand::Kind::Reveal}));
        QTRY_VERIFY_WITH_TIMEOUT(revealed->value, waitMs);
        QCOMPARE(invokedMethods(server), (QStringList{QStringLiteral("Host"), QStringLiteral("Host"), QStringLiteral("Reveal")}));
        server.push(QStringLiteral("lobby"), Json::Value::array({{{"joined", 5}}}));
        QTRY_COMPARE_WITH_TIMEOUT(heard.constLast(), QStringLiteral("lobby 5"), waitMs);
        awaitDisconnect(hub);
    }

    // The first join, a re-ask and a retry pressed at once share one connection and one "Host",
    // and its outcome: a refusal reaches every one of them, and the next join asks again.
    void joinsUnderWayAreShared_data()
    {
        QTest::addColumn<QString>("refusal"); // empty: answered
        QTest::newRow("answered") << QString();
        QTest::newRow("refused") << QStringLiteral("HubException: Run is hosted elsewhere");
    }
    void joinsUnderWayAreShared()
    {
        QFETCH(QString, refusal);
        SignalrTestServer server;
        server.respond = [](const Json::Value &) { return std::optional<Json::Value>(); }; // answered below
        QNetworkAccessManager network;
        SignalrHostHub hub(server.hubUrl(), noToken(), network);
        const auto first = watch(hub.host(sessionId()));
        const auto second = watch(hub.host(sessionId()));
        QTRY_COMPARE_WITH_TIMEOUT(server.messagesOfType(1), 1, waitMs);
        const auto third = watch(hub.host(sessionId()));
        QTest::qWait(50);
        QCOMPARE(server.negotiations.size(), 1);
        if (refusal.isEmpty())
            server.complete("0", {{"result", {{"status", "lobby"}}}});
        else
            server.complete("0", {{"error", refusal.toStdString()}});
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done && third->done, waitMs);
        QCOMPARE(invokedMethods(server), QStringList{QStringLiteral("Host")});
        for (const auto &join : {first, second, third}) {
            if (refusal.isEmpty()) {
                QVERIFY(join->value);
            } else {
                QVERIFY(join->failedWith<HubInvocationError>());
                QCOMPARE(join->errorText(), refusal);
            }
        }

        const auto again = watch(hub.host(sessionId()));
        QTRY_COMPARE_WITH_TIMEOUT(invokedMethods(server).size(), 2, waitMs);
        server.complete("1", {{"result", {{"status", "lobby"}}}});
        QTRY_VERIFY_WITH_TIMEOUT(again->done, waitMs);
        QVERIFY(again->value);
        awaitDisconnect(hub);
    }

private:
    static void awaitDisconnect(SignalrHostHub &hub)
    {
        bool done = false;
        auto stopping = [](SignalrHostHub &hub, bool &done) -> QCoro::Task<> {
            co_await hub.disconnect();
            done = true;
        }(hub, done);
        QTRY_VERIFY_WITH_TIMEOUT(done, waitMs);
    }
};

QB_TEST_GUILESS_MAIN(TestSignalrHostHub)
#include "test_signalr_host_hub.moc"
