#include "live/signalr_host_hub.h"
#include "signalr_test_server.h"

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
        QTest::newRow("answer between pushes, one frame") << "push answer push" << "lobby 1, host, lobby 2";
        QTest::newRow("answer between pushes, three frames") << "push|answer|push" << "lobby 1, host, lobby 2";
        QTest::newRow("answer first") << "answer push push" << "host, lobby 1, lobby 2";
        QTest::newRow("answer last") << "push push answer" << "lobby 1, lobby 2, host";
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

QTEST_GUILESS_MAIN(TestSignalrHostHub)
#include "test_signalr_host_hub.moc"
