/*
 * Runs a real HubConnection against a small SignalR server in the same process and checks both
 * sides: what the caller sees and what the server received. The Hub fixture owns the server, the
 * connection and spies on its signals; a test sets the server's behaviour through its fields,
 * starts the connection and then waits on results or counters. Client and server share one event
 * loop, so nothing moves until a test waits. Many tests run once per transport. Tokens are
 * numbered as they are handed out, which lets the tests tell whether a request asked for a fresh
 * one.
 */
#include "core/failures.h"
#include "signalr/hub_connection.h"
#include "signalr/hub_errors.h"
#include "signalr_test_server.h"
#include "task_result.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

// Needed for the columns of this type in the test tables, as is the optional below.
Q_DECLARE_METATYPE(HubTransportType)
Q_DECLARE_METATYPE(std::optional<bool>)

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Upper bound for a start in milliseconds. It is well above the request time-out of the fixture,
// so a slow negotiation fails by its own rule first.
constexpr int waitMs = 5000;

// A connection to a fresh test hub, with quick time-outs and a token source that counts.
struct Hub {
    // The caller's changes are applied last and may override the defaults, the address included.
    // The connection is created but not started, so a test can still register handlers or script
    // the server.
    explicit Hub(const std::function<void(HubConnectionOptions &)> &adjust = {})
    {
        HubConnectionOptions options;
        options.url = server.hubUrl();
        // Counts before handing out, so the first token is "tok-1" and tokensAsked equals the
        // highest number given so far. The lambda points back to this object, which therefore must
        // stay where it is.
        options.accessTokenFactory = [this]() -> QCoro::Task<QString> { co_return QStringLiteral("tok-%1").arg(++tokensAsked); };
        // The number of delays is also the number of attempts: with three entries the connection
        // tries three times after a drop and then closes.
        options.reconnectDelays = {0ms, 10ms, 10ms};
        options.requestTimeout = 1000ms;
        if (adjust)
            adjust(options);
        connection = std::make_unique<HubConnection>(std::move(options), network);
        // The spies are attached before the start, so signals sent during it are recorded too.
        reconnecting = std::make_unique<QSignalSpy>(connection.get(), &HubConnection::reconnecting);
        reconnected = std::make_unique<QSignalSpy>(connection.get(), &HubConnection::reconnected);
        closed = std::make_unique<QSignalSpy>(connection.get(), &HubConnection::closed);
    }

    // Starts and waits; the result says how it ended.
    std::shared_ptr<TaskResult<void>> start()
    {
        // The wait runs the event loop, which also serves the test server. On a time-out the
        // result is returned unfinished, and the caller's check on it fails.
        auto result = watch(connection->start());
        if (!QTest::qWaitFor([&] { return result->done; }, waitMs))
            qWarning("start() did not end in time");
        return result;
    }

    // Members are destroyed in reverse order: spies and connection go before the network manager,
    // the token counter and the server they use. Keep this order when adding members.
    SignalrTestServer server;
    QNetworkAccessManager network;
    int tokensAsked = 0;
    std::unique_ptr<HubConnection> connection;
    std::unique_ptr<QSignalSpy> reconnecting;
    std::unique_ptr<QSignalSpy> reconnected;
    std::unique_ptr<QSignalSpy> closed;
};

SignalrTestServer::HttpAnswer unavailable()
{
    return {.status = 503, .reason = "Service Unavailable", .body = {}};
}

// Lets whatever the event loop still owes a deleted connection run before the next test.
void settle()
{
    // Deleted sockets and replies may still have deferred deletions and queued calls pending.
    // Running the loop briefly keeps them from spilling into the next test.
    QTest::qWait(50);
}

// Every qb.hub line while it lives.
class LogCapture
{
public:
    // Sets the target list before installing the handler, so that the first message already has a
    // place to go. One capture at a time: the target is a single static pointer.
    LogCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // The earlier handler is put back first. After that no message should reach this one, and
        // the pointer to the dying list can be cleared.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    // Static because Qt takes a plain function pointer, which cannot carry an object. Messages of
    // other categories are dropped while the capture lives; they are not passed on to the earlier
    // handler.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (s_lines && QLatin1String(context.category) == QLatin1String("qb.hub"))
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// JSON as text, for QCOMPARE and its messages.
QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// The ways a start can go wrong, as used by failsToStart. They are set up in different places:
// some in the negotiate answer, some as server flags and one in the address.
enum class Failure { ErrorAnswer, Unauthorized, NotFound, NoAnswer, SocketRefused, HandshakeRefused, NoServer };

const QList<HubTransportType> everyTransport{HubTransportType::WebSockets, HubTransportType::ServerSentEvents,
                                             HubTransportType::LongPolling};

// Short names for rows: "ws", "sse", "lp".
const char *shortName(HubTransportType type)
{
    switch (type) {
    case HubTransportType::WebSockets:
        return "ws";
    case HubTransportType::ServerSentEvents:
        return "sse";
    case HubTransportType::LongPolling:
        return "lp";
    }
    return "?";
}

// A row of a table that runs once per transport; `what` names the row otherwise.
QTestData &transportRow(HubTransportType type, const char *what = nullptr)
{
    // The name lives only during this call, which is fine because QTest copies it. An example of a
    // full name is "sse: null result".
    const QByteArray name = what ? QByteArray(shortName(type)) + ": " + what : QByteArray(shortName(type));
    // The transport is already streamed in, so it has to be the first column of the table; callers
    // add the values of the columns that follow.
    return QTest::newRow(name.constData()) << type;
}

void addTransportColumn()
{
    QTest::addColumn<HubTransportType>("transport");
}

// The connection uses only `type`, while the server offers all three.
std::function<void(HubConnectionOptions &)> only(HubTransportType type,
                                                 const std::function<void(HubConnectionOptions &)> &more = {})
{
    // Both arguments are captured by value because the returned function outlives this call. The
    // extra changes run after the transport is set.
    return [type, more](HubConnectionOptions &options) {
        options.transports = type;
        if (more)
            more(options);
    };
}

// The transport of the connection by name, "none" when not connected.
QString transportOf(const HubConnection &connection)
{
    const auto transport = connection.transport();
    return transport ? hubTransportName(*transport) : QStringLiteral("none");
}

// The number of each token the server was shown ("tok-N"), a request's once: negotiations,
// WebSocket upgrades and every request of the HTTP transports.
QList<int> presented(const SignalrTestServer &server)
{
    QList<int> numbers;
    // Tokens that did not come from the counter, such as one given by a redirect, are left out.
    const auto add = [&numbers](const QString &token) {
        if (token.startsWith(QLatin1String("tok-")))
            numbers << token.mid(4).toInt();
    };
    for (const auto &negotiation : server.negotiations)
        add(QString::fromLatin1(negotiation.authorization.mid(7)));
    for (const auto &socket : server.sockets) {
        // The HTTP transports are skipped here because their opening requests are counted below;
        // otherwise one request would appear twice.
        if (socket.transport == QLatin1String("WebSockets"))
            add(socket.accessToken);
    }
    for (const auto &request : server.transportRequests)
        add(QString::fromLatin1(request.authorization.mid(7)));
    return numbers;
}

// Every request carried a token of its own, asked for as it went. `resent` requests may show
// one twice: the network client sends a request again by itself when the connection it went
// out on was dropped before any answer.
bool eachRequestAskedItsOwn(const SignalrTestServer &server, int asked, int resent = 0)
{
    // With the numbers 1, 2, 3, 3 there are three distinct ones among four. That fails with resent
    // at 0 and passes with 1. An empty list fails as well, so the check cannot pass by having seen
    // nothing, and no number may exceed the count of tokens handed out.
    const QList<int> numbers = presented(server);
    const QSet<int> distinct(numbers.begin(), numbers.end());
    return !numbers.isEmpty() && distinct.size() >= numbers.size() - resent
        && *std::max_element(numbers.begin(), numbers.end()) <= asked;
}

// The handshake's answer followed, in the same read, by a Close that refuses the host.
QByteArray closeAfterHandshake(bool allowReconnect)
{
    // The empty object is a successful handshake answer, ended by the record separator 0x1e. The
    // Close message follows directly, so both arrive together and the client must not lose the
    // second while handling the first.
    return QByteArray("{}\x1e")
        + text(Json{{"type", 7}, {"error", "HubException: Run is hosted elsewhere"}, {"allowReconnect", allowReconnect}});
}

QString refusedHostText()
{
    // The client puts its own words in front of the server's error. The rest has to match the text
    // in closeAfterHandshake.
    return QStringLiteral("Server returned an error on close: HubException: Run is hosted elsewhere");
}

} // namespace

class TestHubConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test function and row, when the fixture on the test's stack is
    // already gone.
    void cleanup() { settle(); }

    void connectsWithNegotiateSocketAndHandshake_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void connectsWithNegotiateSocketAndHandshake()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport));
        // A start with the default server negotiates once, opens one transport and finishes the
        // handshake. The numbers below follow from that: token 1 for the negotiation, token 2 for
        // opening the transport.
        const auto started = hub.start();
        QVERIFY2(started->value, qPrintable(started->errorText()));
        QCOMPARE(hub.connection->state(), HubConnection::State::Connected);
        QCOMPARE(hub.connection->connectionId(), QStringLiteral("conn-0"));
        QCOMPARE(transportOf(*hub.connection), hubTransportName(transport));

        QCOMPARE(hub.server.negotiations.size(), 1);
        // The server numbers its answers from 0, handing out "conn-0" as the public id and
        // "token-0" as the connection token.
        const auto &negotiation = hub.server.negotiations.first();
        QCOMPARE(negotiation.path, QStringLiteral("/hub/negotiate"));
        QCOMPARE(negotiation.query.queryItemValue(QStringLiteral("negotiateVersion")), QStringLiteral("1"));
        QCOMPARE(negotiation.authorization, QByteArray("Bearer tok-1"));

        // The transport is opened with the connection token, not the id, and an access token
        // asked for anew: in the query of the WebSocket's address, as a header on HTTP requests,
        // each of which asks again, so that none presents a token that expired meanwhile.
        QCOMPARE(hub.server.sockets.size(), 1);
        const auto &opened = hub.server.sockets.first();
        QCOMPARE(opened.transport, hubTransportName(transport));
        QCOMPARE(opened.path, QStringLiteral("/hub"));
        QCOMPARE(opened.id, QStringLiteral("token-0"));
        if (transport == HubTransportType::WebSockets) {
            QCOMPARE(opened.accessToken, QStringLiteral("tok-2"));
        } else {
            // On HTTP transports the token must stay out of the address, so the query is checked
            // on every request and not just on the one that opened the transport.
            QCOMPARE(opened.accessToken, QString());
            QCOMPARE(opened.authorization, QByteArray("Bearer tok-2"));
            for (const auto &request : std::as_const(hub.server.transportRequests))
                QVERIFY(!request.query.hasQueryItem(QStringLiteral("access_token")));
        }

        // The ping follows the handshake and may still be on its way when start() has finished,
        // hence the waiting comparison.
        QTRY_COMPARE(hub.server.received.size(), 2);
        QCOMPARE(text(hub.server.received[0]), QByteArray(R"({"protocol":"json","version":1})"));
        QCOMPARE(text(hub.server.received[1]), QByteArray(R"({"type":6})"));
        QVERIFY(eachRequestAskedItsOwn(hub.server, hub.tokensAsked));
    }

    void completesInvocations_data()
    {
        addTransportColumn();
        QTest::addColumn<QByteArray>("completion"); // fields the hub answers with
        // JSON null is spelled out as "null", which leaves the empty value free to mean failure. A
        // completion without a result also gives null.
        QTest::addColumn<QByteArray>("result"); // empty: fails
        QTest::addColumn<QString>("error");

        for (const HubTransportType type : everyTransport) {
            transportRow(type, "result") << QByteArray(R"({"result":{"status":"running","question":null}})")
                                         << QByteArray(R"({"status":"running","question":null})") << QString();
            transportRow(type, "null result") << QByteArray(R"({"result":null})") << QByteArray("null") << QString();
            transportRow(type, "no result") << QByteArray("{}") << QByteArray("null") << QString();
            transportRow(type, "hub exception") << QByteArray(
                R"({"error":"An unexpected error occurred invoking 'Host' on the server. HubException: This run is over."})")
                                                << QByteArray()
                                                << "An unexpected error occurred invoking 'Host' on the server. HubException: "
                                                   "This run is over.";
            transportRow(type, "unknown method")
                << QByteArray(R"({"error":"Unknown hub method 'Host'"})") << QByteArray() << "Unknown hub method 'Host'";
        }
    }
    void completesInvocations()
    {
        QFETCH(HubTransportType, transport);
        QFETCH(QByteArray, completion);
        QFETCH(QByteArray, result);
        QFETCH(QString, error);

        Hub hub(only(transport));
        // The fields given here answer whatever is invoked. The lambda refers to the local row
        // data, which stays alive as long as the wait below.
        hub.server.respond = [&](const Json &) { return std::optional(Json::parse(completion.toStdString())); };
        QVERIFY(hub.start()->value);

        const auto invoked = watch(hub.connection->invoke(QStringLiteral("Host"), Json::array({"s-1"})));
        QTRY_VERIFY(invoked->done);
        // Invocation ids are texts counted from "0", so the first call on a connection carries
        // "0".
        QCOMPARE(text(hub.server.received.last()),
                 QByteArray(R"({"type":1,"invocationId":"0","target":"Host","arguments":["s-1"]})"));
        if (result.isEmpty()) {
            // A hub error has its own type, apart from HubConnectionError, because the call failed
            // while the line is fine. The state check at the end confirms that.
            QVERIFY(invoked->failedWith<HubInvocationError>());
            QCOMPARE(invoked->errorText(), error);
        } else {
            QVERIFY2(invoked->value, qPrintable(invoked->errorText()));
            QCOMPARE(text(*invoked->value), text(Json::parse(result.toStdString())));
        }
        QCOMPARE(hub.connection->state(), HubConnection::State::Connected);
    }

    // A hub that takes an invocation and never completes it lets go of its caller in time; a
    // completion after that is nobody's.
    void anUnansweredInvocationTimesOut()
    {
        Hub hub([](HubConnectionOptions &options) { options.invocationTimeout = 150ms; });
        // Returning no value makes the server stay silent about the invocation, so the 150 ms
        // limit is what ends it.
        hub.server.respond = [](const Json &) { return std::optional<Json>(); };
        QVERIFY(hub.start()->value);
        const auto invoked = watch(hub.connection->invoke(QStringLiteral("Reveal"), Json::array({"s-1"})));
        QTRY_VERIFY(invoked->done);
        QVERIFY(invoked->failedWith<TimeoutException>());
        QCOMPARE(messageOf(invoked->error), QStringLiteral("The server did not answer in time. Try again."));
        // The id was given up with the time-out. A late answer to it must be ignored and must not
        // count as a protocol error that ends the connection.
        hub.server.complete("0", {{"result", "late"}});
        QTest::qWait(50);
        QCOMPARE(hub.connection->state(), HubConnection::State::Connected);
    }

    void matchesCompletionsToTheirInvocations_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void matchesCompletionsToTheirInvocations()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport));
        QVERIFY(hub.start()->value);
        // Neither call is answered yet. They hold the ids "0" and "1", while the send that follows
        // takes none because nobody waits for its completion.
        const auto first = watch(hub.connection->invoke(QStringLiteral("Lock"), Json::array({"s-1"})));
        const auto second = watch(hub.connection->invoke(QStringLiteral("Reveal"), Json::array({"s-1"})));
        hub.connection->send(QStringLiteral("Note"), Json::array({1}));
        QTRY_COMPARE(hub.server.messagesOfType(1), 3);
        QVERIFY(!hub.server.received.last().contains("invocationId"));

        // Answered in reverse order, so matching by arrival would swap the results. Id "7" was
        // never given out and must have no effect.
        hub.server.complete("1", {{"result", "second"}});
        hub.server.complete("0", {{"result", "first"}});
        hub.server.complete("7", {{"result", "nobody's"}});
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(text(*first->value), QByteArray(R"("first")"));
        QCOMPARE(text(*second->value), QByteArray(R"("second")"));
    }

    void deliversPushesToHandlersByName_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void deliversPushesToHandlersByName()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport));
        QList<Json> lobby;
        QList<Json> questions;
        int questionsSeenTwice = 0;
        // Handlers are registered in one spelling and pushed to in another. Two handlers for the
        // same name are both called.
        hub.connection->on(QStringLiteral("lobby"), [&](const HubArguments &arguments) { lobby.append(arguments.json()); });
        hub.connection->on(QStringLiteral("Question"),
                                          [&](const HubArguments &arguments) { questions.append(arguments.json()); });
        hub.connection->on(QStringLiteral("question"), [&](const HubArguments &) { ++questionsSeenTwice; });
        QVERIFY(hub.start()->value);

        // Several messages in one frame, garbage and kinds we do not handle among them.
        hub.server.sendText("{\"type\":1,\"target\":\"Lobby\",\"arguments\":[{\"joined\":1}]}\x1e"
                            "{\"type\":6}\x1e"
                            "not json at all\x1e"
                            "[1,2,3]\x1e"
                            "{\"type\":2,\"invocationId\":\"9\",\"item\":1}\x1e"
                            "{\"type\":1,\"target\":\"canceled\",\"arguments\":[{}]}\x1e"
                            "{\"type\":1,\"target\":\"LOBBY\"}\x1e");
        // One message across three frames (events, polls).
        hub.server.sendText("{\"type\":1,\"target\":\"qUEST");
        // The target name itself is cut in two, so the client has to collect text until the
        // separator arrives before it parses.
        hub.server.sendText("ION\",\"arguments\":[{\"index\":0},\"extra\"]");
        hub.server.sendText("}\x1e");

        // Messages are handled in order. Once the question has arrived, the lobby messages sent
        // before it have been dealt with too, and their number can be compared without waiting.
        QTRY_COMPARE(questions.size(), 1);
        QCOMPARE(lobby.size(), 2);
        QCOMPARE(text(lobby[0]), QByteArray(R"([{"joined":1}])"));
        // A push without an arguments field reaches the handler as an empty list.
        QCOMPARE(text(lobby[1]), QByteArray("[]"));
        QCOMPARE(text(questions.first()), QByteArray(R"([{"index":0},"extra"])"));
        QCOMPARE(questionsSeenTwice, 1);
        QCOMPARE(hub.connection->state(), HubConnection::State::Connected);

        // Removal ignores case as well. The question pushed afterwards serves as a marker: when it
        // is there, the lobby push before it has passed without a handler.
        hub.connection->off(QStringLiteral("LOBBY"));
        hub.server.push(QStringLiteral("lobby"), Json::array({1}));
        hub.server.push(QStringLiteral("question"), Json::array({2}));
        QTRY_COMPARE(questions.size(), 2);
        QCOMPARE(lobby.size(), 2);

        // Far larger than what the socket reads at a time.
        const std::string large(3 << 20, 'x');
        // 3 << 20 is 3 MiB, so the message arrives in many pieces. Comparing with == inside
        // QVERIFY keeps that text out of the output on failure.
        hub.server.push(QStringLiteral("question"), Json::array({large}));
        QTRY_COMPARE(questions.size(), 3);
        QVERIFY(questions.last() == Json::array({large}));
    }

    void failsToStart_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("error");

        QTest::newRow("error answer") << Failure::ErrorAnswer << "Tenant is suspended";
        QTest::newRow("401") << Failure::Unauthorized
                             << "Failed to complete negotiation with the server: Error: Unauthorized: Status code '401'";
        QTest::newRow("404") << Failure::NotFound
                             << "Failed to complete negotiation with the server: Error: Not Found: Status code '404'";
        QTest::newRow("no answer") << Failure::NoAnswer
                                   << "Failed to complete negotiation with the server: TimeoutError: A timeout occurred.";
        // Only WebSockets is offered in this case, so there is no other transport to fall back to
        // and the text names a single failure.
        QTest::newRow("socket refused") << Failure::SocketRefused
                                        << "Unable to connect to the server with any of the available transports. "
                                           "WebSockets failed: WebSocket failed to connect: "
                                           "QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized).";
        QTest::newRow("handshake refused") << Failure::HandshakeRefused
                                           << "Server returned handshake error: Requested protocol 'json' is not available.";
        // The rest of this message comes from the network layer and can differ between systems. An
        // empty expectation means that only the beginning is compared.
        QTest::newRow("nobody listening") << Failure::NoServer << QString();
    }
    void failsToStart()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, error);

        Hub hub([&](HubConnectionOptions &options) {
            // Short because the row without an answer has to wait for it in full.
            options.requestTimeout = 300ms;
            if (failure == Failure::NoServer)
                options.url = QUrl(QStringLiteral("http://127.0.0.1:1/hub"));
        });
        // The return type is written out because the branches return both an answer and
        // std::nullopt.
        hub.server.negotiate = [&](const SignalrTestServer::HttpRequest &) -> std::optional<SignalrTestServer::HttpAnswer> {
            switch (failure) {
            case Failure::ErrorAnswer:
                return SignalrTestServer::HttpAnswer{.status = 200, .reason = "OK", .body = R"({"error":"Tenant is suspended"})"};
            case Failure::Unauthorized:
                return SignalrTestServer::HttpAnswer{.status = 401, .reason = "Unauthorized", .body = {}};
            case Failure::NotFound:
                return SignalrTestServer::HttpAnswer{.status = 404, .reason = "Not Found", .body = {}};
            case Failure::NoAnswer:
                return std::nullopt;
            case Failure::SocketRefused:
                return SignalrTestServer::accept(0, {QStringLiteral("WebSockets")});
            default:
                return SignalrTestServer::accept(0);
            }
        };
        if (failure == Failure::HandshakeRefused)
            hub.server.handshakeAnswer = R"({"error":"Requested protocol 'json' is not available."})";
        hub.server.refuseSockets = failure == Failure::SocketRefused;

        const LogCapture log;
        const auto started = hub.start();
        QVERIFY(started->done);
        QVERIFY(started->failedWith<HubConnectionError>());
        if (error.isEmpty())
            QVERIFY(started->errorText().startsWith(QLatin1String("Failed to complete negotiation with the server: ")));
        else
            QCOMPARE(started->errorText(), error);
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        // A connection that was never up has nothing to close or to regain. The failure is
        // reported through the result of start() alone, without signals.
        QCOMPARE(hub.closed->size(), 0);
        QCOMPARE(hub.reconnecting->size(), 0);
        // A refused handshake is the server's word: no other transport is tried.
        if (failure == Failure::HandshakeRefused)
            QCOMPARE(hub.server.negotiations.size(), 1);
        // Access tokens must not reach the log, not even when an error is reported.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("tok-")), qPrintable(line));
    }

    // Like the standard clients: the server's order, a fresh negotiation for each transport
    // after the first (a connection token opens one transport only), the first that opens wins.
    void fallsBackToTheNextTransport_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("socketsRefused");
        QTest::addColumn<bool>("eventStreamsRefused");
        QTest::addColumn<QStringList>("tried");
        const QString ws = QStringLiteral("WebSockets");
        const QString sse = QStringLiteral("ServerSentEvents");
        const QString lp = QStringLiteral("LongPolling");

        QTest::newRow("WebSockets open") << QStringList{ws, sse, lp} << false << false << QStringList{ws};
        QTest::newRow("WebSockets refused") << QStringList{ws, sse, lp} << true << false << QStringList{ws, sse};
        QTest::newRow("WebSockets and event streams refused")
            << QStringList{ws, sse, lp} << true << true << QStringList{ws, sse, lp};
        QTest::newRow("no WebSockets offered") << QStringList{lp} << false << false << QStringList{lp};
        // Long polling comes first in the server's list and opens, so it is used although
        // WebSockets would work too.
        QTest::newRow("the server's order") << QStringList{lp, ws} << false << false << QStringList{lp};
        QTest::newRow("event streams refused, no long polling") << QStringList{sse, ws} << false << true << QStringList{sse, ws};
    }
    void fallsBackToTheNextTransport()
    {
        QFETCH(QStringList, offered);
        QFETCH(bool, socketsRefused);
        QFETCH(bool, eventStreamsRefused);
        QFETCH(QStringList, tried);

        const LogCapture log;
        // The client allows the default set of transports, and the row decides what the server
        // offers and refuses.
        Hub hub;
        hub.server.offeredTransports = offered;
        hub.server.refuseSockets = socketsRefused;
        hub.server.refuseEventStreams = eventStreamsRefused;
        const auto started = hub.start();
        QVERIFY2(started->value, qPrintable(started->errorText()));
        QCOMPARE(transportOf(*hub.connection), tried.last());
        // One negotiation per transport tried, numbered from 0. With three tries the last one gets
        // "conn-2" and "token-2", so the id shows that the final answer is in use and not an
        // earlier one.
        QCOMPARE(hub.server.negotiations.size(), tried.size());
        QCOMPARE(hub.connection->connectionId(), QStringLiteral("conn-%1").arg(tried.size() - 1));
        QVERIFY(eachRequestAskedItsOwn(hub.server, hub.tokensAsked));
        QCOMPARE(hub.server.sockets.last().id, QStringLiteral("token-%1").arg(tried.size() - 1));

        // It serves like any other connection.
        hub.server.respond = [](const Json &) { return std::optional(Json{{"result", "yes"}}); };
        const auto invoked = watch(hub.connection->invoke(QStringLiteral("Host"), Json::array({"s-1"})));
        QTRY_VERIFY(invoked->done);
        QVERIFY2(invoked->value, qPrintable(invoked->errorText()));
        // Neither kind of secret may be logged: "tok-" marks access tokens and "token-" marks
        // connection tokens.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("tok-")) && !line.contains(QLatin1String("token-")), qPrintable(line));
    }

    void failsWhenNoTransportOpens()
    {
        Hub hub;
        hub.server.offeredTransports = {QStringLiteral("WebSockets"), QStringLiteral("ServerSentEvents")};
        hub.server.refuseSockets = true;
        hub.server.refuseEventStreams = true;
        const auto started = hub.start();
        QVERIFY(started->failedWith<HubConnectionError>());
        // The message keeps the reason of each transport in the order tried, so the first failure
        // is not hidden by the last.
        QCOMPARE(started->errorText(),
                 QStringLiteral("Unable to connect to the server with any of the available transports. "
                                "WebSockets failed: WebSocket failed to connect: "
                                "QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized). "
                                "ServerSentEvents failed: Server-Sent Events failed to connect: HTTP status 403 (Forbidden)"));
        QCOMPARE(hub.server.negotiations.size(), 2);
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
    }

    void failsWithoutATransportInCommon()
    {
        // The server's list and the client's have nothing in common, which is known right after
        // negotiating. No transport may be opened.
        Hub hub(only(HubTransportType::LongPolling));
        hub.server.offeredTransports = {QStringLiteral("WebSockets"), QStringLiteral("ServerSentEvents")};
        const auto started = hub.start();
        QVERIFY(started->failedWith<HubConnectionError>());
        QCOMPARE(started->errorText(),
                 QStringLiteral("None of the transports supported by the client are supported by the server."));
        QCOMPARE(hub.server.sockets.size(), 0);
    }

    // Each attempt of the reconnect loop starts from the server's first choice again.
    void reconnectsOverTheTransportThatOpens()
    {
        Hub hub;
        hub.server.refuseSockets = true;
        QVERIFY(hub.start()->value);
        QCOMPARE(transportOf(*hub.connection), hubTransportName(HubTransportType::ServerSentEvents));

        // Takes effect for the next opening; the event stream in use is ended by the drop. The
        // earlier fallback must not be remembered, so WebSockets is tried again and wins.
        hub.server.refuseSockets = false;
        hub.server.dropSocket();
        QTRY_COMPARE(hub.reconnected->size(), 1);
        QCOMPARE(transportOf(*hub.connection), hubTransportName(HubTransportType::WebSockets));

        // Now both better choices fail within one attempt. That is a single reconnect with two
        // fallbacks, so reconnecting is counted once for this drop.
        hub.server.refuseSockets = true;
        hub.server.refuseEventStreams = true;
        hub.server.dropSocket();
        QTRY_COMPARE(hub.reconnected->size(), 2);
        QCOMPARE(transportOf(*hub.connection), hubTransportName(HubTransportType::LongPolling));
        QCOMPARE(hub.reconnecting->size(), 2);
        QCOMPARE(hub.closed->size(), 0);
    }

    void followsANegotiateRedirect()
    {
        Hub hub;
        // Answers by path: the first address sends the client on to /other, and there the
        // negotiation is accepted with number 5.
        hub.server.negotiate = [&](const SignalrTestServer::HttpRequest &request) {
            if (request.path == QLatin1String("/other/negotiate"))
                return std::optional(SignalrTestServer::accept(5));
            const QString elsewhere = hub.server.hubUrl().resolved(QUrl(QStringLiteral("/other"))).toString();
            const Json redirect{{"url", elsewhere.toStdString()}, {"accessToken", "redirected"}};
            return std::optional(
                SignalrTestServer::HttpAnswer{.status = 200, .reason = "OK", .body = QByteArray::fromStdString(redirect.dump())});
        };
        QVERIFY(hub.start()->value);
        QCOMPARE(hub.server.negotiations.size(), 2);
        // The token from the redirect replaces the client's own, both for the second negotiation
        // and for the socket.
        QCOMPARE(hub.server.negotiations[1].authorization, QByteArray("Bearer redirected"));
        QCOMPARE(hub.server.sockets.first().path, QStringLiteral("/other"));
        QCOMPARE(hub.server.sockets.first().accessToken, QStringLiteral("redirected"));
        QCOMPARE(hub.connection->connectionId(), QStringLiteral("conn-5"));
    }

    void reconnectsWithAFreshTokenAfterADrop_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void reconnectsWithAFreshTokenAfterADrop()
    {
        QFETCH(HubTransportType, transport);
        const LogCapture log;
        Hub hub(only(transport));
        QVERIFY(hub.start()->value);
        const auto pending = watch(hub.connection->invoke(QStringLiteral("Host"), Json::array({"s-1"})));
        // Waiting until the server has the invocation makes sure the drop hits a call that is
        // really under way.
        QTRY_COMPARE(hub.server.messagesOfType(1), 1);

        const int askedBeforeTheDrop = hub.tokensAsked;
        hub.server.dropSocket();
        QTRY_VERIFY(pending->done);
        // The call fails at the drop and is not carried over to the new connection, because the
        // client cannot know whether the hub has already run it.
        QVERIFY(pending->failedWith<HubConnectionError>());
        QTRY_COMPARE(hub.reconnected->size(), 1);

        QCOMPARE(hub.reconnecting->size(), 1);
        // The signal hands over the new connection id, which differs from the one before the drop.
        QCOMPARE(hub.reconnected->first().first().toString(), QStringLiteral("conn-1"));
        QCOMPARE(hub.connection->state(), HubConnection::State::Connected);
        // Asked anew: the negotiation after the drop presents a token no request before it did.
        const QByteArray renewed = hub.server.negotiations[1].authorization;
        // "Bearer tok-" has eleven characters, so "Bearer tok-5" gives 5. It has to be above the
        // count taken before the drop.
        QVERIFY2(renewed.mid(11).toInt() > askedBeforeTheDrop, renewed.constData());
        QCOMPARE(hub.server.sockets[1].id, QStringLiteral("token-1"));
        QCOMPARE(hub.server.sockets[1].transport, hubTransportName(transport));
        // One repeated token is allowed here because the drop can cut off a request before its
        // answer.
        QVERIFY(eachRequestAskedItsOwn(hub.server, hub.tokensAsked, 1));
        QCOMPARE(hub.closed->size(), 0);

        // The new socket carries invocations again.
        hub.server.respond = [](const Json &) { return std::optional(Json{{"result", 1}}); };
        const auto again = watch(hub.connection->invoke(QStringLiteral("Host"), Json::array({"s-1"})));
        QTRY_VERIFY(again->done);
        QVERIFY2(again->value, qPrintable(again->errorText()));

        // Without this check the loop below would also pass when nothing had been logged.
        QVERIFY(!log.lines().isEmpty());
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("tok-")) && !line.contains(QLatin1String("token-")), qPrintable(line));
    }

    void keepsTryingUntilAnAttemptSucceeds()
    {
        Hub hub;
        QVERIFY(hub.start()->value);
        hub.server.negotiate = [&](const SignalrTestServer::HttpRequest &) {
            // The request being answered is already in the list. The start was number 1, so 2 and
            // 3 are turned away and number 4 succeeds, which is the last of the three delays.
            const int n = int(hub.server.negotiations.size());
            return std::optional(n <= 3 ? unavailable() : SignalrTestServer::accept(n));
        };
        hub.server.dropSocket();
        QTRY_COMPARE(hub.reconnected->size(), 1);
        QCOMPARE(hub.server.negotiations.size(), 4);
        QVERIFY(eachRequestAskedItsOwn(hub.server, hub.tokensAsked));
        // Three attempts belong to one loss, so the signal comes once and not per attempt.
        QCOMPARE(hub.reconnecting->size(), 1);
        QCOMPARE(hub.connection->connectionId(), QStringLiteral("conn-4"));
        QCOMPARE(hub.closed->size(), 0);
    }

    void closesOnceWhenTheDelaysAreUsedUp()
    {
        // Eight delays make eight attempts. They add up to 0 + 6 * 20 + 200 = 320 ms, the least
        // time that must pass before the connection closes.
        Hub hub(
            [](HubConnectionOptions &options) { options.reconnectDelays = {0ms, 20ms, 20ms, 20ms, 20ms, 20ms, 20ms, 200ms}; });
        QVERIFY(hub.start()->value);
        hub.server.negotiate = [](const SignalrTestServer::HttpRequest &) { return std::optional(unavailable()); };

        QElapsedTimer sinceDrop;
        sinceDrop.start();
        hub.server.dropSocket();
        QTRY_COMPARE(hub.closed->size(), 1);
        QVERIFY2(sinceDrop.elapsed() >= 320, QByteArray::number(sinceDrop.elapsed()));
        // Leaves room for a second closed signal or a ninth attempt, neither of which may happen.
        QTest::qWait(100);
        QCOMPARE(hub.closed->size(), 1);
        QCOMPARE(hub.server.negotiations.size(), 1 + 8);
        QVERIFY(eachRequestAskedItsOwn(hub.server, hub.tokensAsked));
        QCOMPARE(hub.reconnecting->size(), 1);
        QCOMPARE(hub.reconnected->size(), 0);
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        // The reason given is that of the failed attempts, not that of the drop which began them.
        QVERIFY(hub.closed->first().first().toString().contains(QLatin1String("503")));

        // A later start begins afresh.
        hub.server.negotiate
            = [](const SignalrTestServer::HttpRequest &) { return std::optional(SignalrTestServer::accept(20)); };
        QVERIFY(hub.start()->value);
        // A start by the caller is not a reconnection, even after an earlier connection was lost.
        QCOMPARE(hub.reconnected->size(), 0);
    }

    void stopEndsTheReconnectLoop()
    {
        // The first attempt comes at once and the next after 300 ms, which leaves a wide gap in
        // which to call stop().
        Hub hub([](HubConnectionOptions &options) { options.reconnectDelays = {0ms, 300ms, 300ms}; });
        QVERIFY(hub.start()->value);
        hub.server.negotiate = [](const SignalrTestServer::HttpRequest &) { return std::optional(unavailable()); };
        hub.server.dropSocket();
        QTRY_COMPARE(hub.server.negotiations.size(), 2);
        QCOMPARE(hub.connection->state(), HubConnection::State::Reconnecting);

        const auto stopped = watch(hub.connection->stop());
        QTRY_VERIFY(stopped->done);
        QVERIFY(stopped->value);
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        // Longer than the two remaining delays together, 600 ms, so an attempt that survived the
        // stop would show up in the count.
        QTest::qWait(700);
        QCOMPARE(hub.server.negotiations.size(), 2);
        QCOMPARE(hub.reconnected->size(), 0);
        QCOMPARE(hub.closed->size(), 1);
        // An empty text means that the connection ended by the caller's wish and not by an error.
        QCOMPARE(hub.closed->first().first().toString(), QString());
    }

    void followsTheServersClose_data()
    {
        addTransportColumn();
        QTest::addColumn<std::optional<bool>>("allowReconnect");
        for (const HubTransportType type : everyTransport) {
            transportRow(type, "reconnect allowed") << std::optional(true);
            transportRow(type, "for good, said") << std::optional(false);
            transportRow(type, "for good, left out") << std::optional<bool>();
        }
    }
    void followsTheServersClose()
    {
        QFETCH(HubTransportType, transport);
        QFETCH(std::optional<bool>, allowReconnect);
        Hub hub(only(transport));
        QVERIFY(hub.start()->value);
        // An empty optional stands for a Close without the allowReconnect field, which has to be
        // read as a refusal to reconnect.
        hub.server.sendClose(QStringLiteral("Restarting"), allowReconnect);

        const QString error = QStringLiteral("Server returned an error on close: Restarting");
        if (allowReconnect.value_or(false)) {
            QTRY_COMPARE(hub.reconnected->size(), 1);
            // The server's reason travels with whichever signal follows: reconnecting when another
            // try is allowed, closed otherwise.
            QCOMPARE(hub.reconnecting->first().first().toString(), error);
            QCOMPARE(hub.server.negotiations.size(), 2);
            QCOMPARE(hub.closed->size(), 0);
        } else {
            QTRY_COMPARE(hub.closed->size(), 1);
            QCOMPARE(hub.closed->first().first().toString(), error);
            QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
            QTest::qWait(100);
            QCOMPARE(hub.reconnecting->size(), 0);
            QCOMPARE(hub.server.negotiations.size(), 1);
        }
    }

    // A hub that refuses a host in its on-connected check sends Close in the handshake's read,
    // before the start has resumed.
    void honoursACloseInTheHandshakesRead_data()
    {
        addTransportColumn();
        QTest::addColumn<bool>("allowReconnect");
        for (const HubTransportType type : everyTransport) {
            transportRow(type, "for good") << false;
            transportRow(type, "reconnect allowed") << true;
        }
    }
    void honoursACloseInTheHandshakesRead()
    {
        QFETCH(HubTransportType, transport);
        QFETCH(bool, allowReconnect);
        Hub hub(only(transport));
        // Set before the start, so the very first handshake gets the refusal.
        hub.server.handshakeAnswer = closeAfterHandshake(allowReconnect);

        const auto started = hub.start();
        // Both rows expect the same. Permission to reconnect applies to a connection that was up,
        // and during a start it must not set off the reconnect loop.
        QVERIFY(started->failedWith<HubConnectionError>());
        QCOMPARE(started->errorText(), refusedHostText());
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        QTest::qWait(100);
        QCOMPARE(hub.server.negotiations.size(), 1);
        QCOMPARE(hub.reconnecting->size(), 0);
        QCOMPARE(hub.closed->size(), 0);
    }

    void reconnectHonoursACloseInItsHandshake_data()
    {
        QTest::addColumn<bool>("allowReconnect");
        QTest::addColumn<int>("negotiations");
        // One negotiation from the start plus the attempts after the drop. A final refusal ends
        // the loop after the first, while a refusal that allows reconnecting uses up the three
        // delays.
        QTest::newRow("for good: one attempt") << false << 1 + 1;
        QTest::newRow("reconnect allowed: every delay") << true << 1 + 3;
    }
    void reconnectHonoursACloseInItsHandshake()
    {
        QFETCH(bool, allowReconnect);
        QFETCH(int, negotiations);
        Hub hub;
        QVERIFY(hub.start()->value);
        // Changed after the first start, which still succeeds. From here on every handshake ends
        // in the refusal.
        hub.server.handshakeAnswer = closeAfterHandshake(allowReconnect);
        hub.server.dropSocket();

        QTRY_COMPARE(hub.closed->size(), 1);
        QCOMPARE(hub.closed->first().first().toString(), refusedHostText());
        QCOMPARE(hub.server.negotiations.size(), negotiations);
        QCOMPARE(hub.reconnected->size(), 0);
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        QTest::qWait(100);
        QCOMPARE(hub.server.negotiations.size(), negotiations);
    }

    // Each reconnection lost at once: the delays go on instead of starting again at the first.
    void aConnectionLostAtOnceUsesUpTheDelays()
    {
        Hub hub;
        QVERIFY(hub.start()->value);
        // The drop is put off to the next turn of the event loop, so that it does not happen
        // inside the signal the connection is still sending.
        QObject::connect(hub.connection.get(), &HubConnection::reconnected, &hub.server,
                         [&hub] { QTimer::singleShot(0, &hub.server, [&hub] { hub.server.dropSocket(); }); });
        hub.server.dropSocket();

        QTRY_COMPARE(hub.closed->size(), 1);
        // Three reconnections succeed, one per delay, and each is lost. The drop after the third
        // finds no delay left and closes the connection.
        QCOMPARE(hub.reconnected->size(), 3);
        QCOMPARE(hub.server.negotiations.size(), 1 + 3);
        QTest::qWait(100);
        QCOMPARE(hub.server.negotiations.size(), 1 + 3);
    }

    void aConnectionThatStoodStartsTheDelaysAfresh()
    {
        Hub hub([](HubConnectionOptions &options) { options.reconnectResetAfter = 100ms; });
        QVERIFY(hub.start()->value);
        // Five drops are more than the three delays could cover. Standing for 150 ms exceeds the
        // reset time of 100 ms, so the delays begin again each time; without that the fourth drop
        // would close the connection.
        for (int drop = 1; drop <= 5; ++drop) {
            QTest::qWait(150);
            hub.server.dropSocket();
            QTRY_COMPARE(hub.reconnected->size(), drop);
        }
        QCOMPARE(hub.closed->size(), 0);
    }

    void pingsOnlyAfterSendSilence_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void pingsOnlyAfterSendSilence()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport, [](HubConnectionOptions &options) { options.keepAliveInterval = 300ms; }));
        QVERIFY(hub.start()->value);
        QTRY_COMPARE(hub.server.messagesOfType(6), 1); // right after the handshake

        // Sending keeps the line busy: no pings.
        for (int i = 0; i < 10; ++i) {
            hub.connection->send(QStringLiteral("Note"), Json::array({i}));
            QTest::qWait(50);
        }
        QCOMPARE(hub.server.messagesOfType(6), 1);

        QTest::qWait(1000);
        // The ping after the handshake is taken off. One second of silence holds three intervals
        // of 300 ms, and one more or less is accepted for timer jitter.
        const int pings = hub.server.messagesOfType(6) - 1;
        QVERIFY2(pings >= 2 && pings <= 4, QByteArray::number(pings));
    }

    void givesUpOnASilentServer_data()
    {
        addTransportColumn();
        QTest::addColumn<bool>("serverPings");
        for (const HubTransportType type : everyTransport) {
            transportRow(type, "silent") << false;
            transportRow(type, "pinging") << true;
        }
    }
    void givesUpOnASilentServer()
    {
        QFETCH(HubTransportType, transport);
        QFETCH(bool, serverPings);
        Hub hub(only(transport, [](HubConnectionOptions &options) {
            options.serverTimeout = 500ms;
            // With no delays the time-out leads straight to closed, whose text can then be
            // compared.
            options.reconnectDelays.clear();
        }));
        // Declared after the hub, so it is destroyed first and cannot fire into a server that is
        // gone.
        QTimer pinger;
        connect(&pinger, &QTimer::timeout, this, [&] { hub.server.sendText("{\"type\":6}\x1e"); });
        QVERIFY(hub.start()->value);
        if (serverPings)
            pinger.start(100);

        if (serverPings) {
            // More than twice the time-out of 500 ms. Pings every 100 ms count as messages, so the
            // connection has to survive without any other traffic.
            QTest::qWait(1200);
            QCOMPARE(hub.connection->state(), HubConnection::State::Connected);
            QCOMPARE(hub.closed->size(), 0);
        } else {
            QTRY_COMPARE(hub.closed->size(), 1);
            QCOMPARE(hub.closed->first().first().toString(),
                     QStringLiteral("Server timeout elapsed without receiving a message from the server."));
        }
    }

    void stopsAndStartsAgain_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void stopsAndStartsAgain()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport));
        QVERIFY(hub.start()->value);
        const auto pending = watch(hub.connection->invoke(QStringLiteral("Host"), Json::array({"s-1"})));
        const auto stopped = watch(hub.connection->stop());
        // A second stop while the first is under way must finish too, and the two together may
        // cause one closed signal.
        const auto stoppedToo = watch(hub.connection->stop());
        QTRY_VERIFY(stopped->done && stoppedToo->done && pending->done);

        QVERIFY(pending->failedWith<HubConnectionError>());
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        // The client says goodbye with a Close message before it goes, so the server need not wait
        // for a time-out.
        QCOMPARE(text(hub.server.received.last()), QByteArray(R"({"type":7})"));
        QCOMPARE(hub.closed->size(), 1);
        QCOMPARE(hub.reconnecting->size(), 0);

        // Without a connection the call fails soon. It is neither kept for later nor left hanging.
        const auto notConnected = watch(hub.connection->invoke(QStringLiteral("Host")));
        QTRY_VERIFY(notConnected->done);
        QVERIFY(notConnected->failedWith<HubConnectionError>());

        // Long polling says goodbye with a DELETE.
        const bool deleted = std::any_of(hub.server.transportRequests.cbegin(), hub.server.transportRequests.cend(),
                                         [](const auto &request) { return request.method == QLatin1String("DELETE"); });
        QCOMPARE(deleted, transport == HubTransportType::LongPolling);

        QVERIFY(hub.start()->value);
        QCOMPARE(hub.server.sockets.size(), 2);
    }

    void stopWhileConnectingFailsTheStart()
    {
        Hub hub;
        hub.server.negotiate
            = [](const SignalrTestServer::HttpRequest &) { return std::optional<SignalrTestServer::HttpAnswer>(); };
        // Watched directly instead of through hub.start(), which would wait for an end that comes
        // only with the stop below.
        const auto started = watch(hub.connection->start());
        QTRY_COMPARE(hub.server.negotiations.size(), 1);
        const auto stopped = watch(hub.connection->stop());
        QTRY_VERIFY(started->done && stopped->done);
        // The message names the stop as the cause, although what was pending is an unanswered
        // request. As the connection was never up, closed is not sent.
        QCOMPARE(started->errorText(), QStringLiteral("The connection was stopped during negotiation."));
        QCOMPARE(hub.connection->state(), HubConnection::State::Disconnected);
        QCOMPARE(hub.closed->size(), 0);
    }

    void mayBeDeletedInAnyState_data()
    {
        addTransportColumn();
        QTest::addColumn<HubConnection::State>("state");
        for (const HubTransportType type : everyTransport) {
            transportRow(type, "connecting") << HubConnection::State::Connecting;
            transportRow(type, "connected") << HubConnection::State::Connected;
            transportRow(type, "reconnecting") << HubConnection::State::Reconnecting;
        }
    }
    void mayBeDeletedInAnyState()
    {
        QFETCH(HubTransportType, transport);
        QFETCH(HubConnection::State, state);
        // The one delay of 200 ms holds the connection in the reconnecting state long enough to
        // delete it there.
        Hub hub(only(transport, [](HubConnectionOptions &options) { options.reconnectDelays = {200ms}; }));
        std::shared_ptr<TaskResult<void>> started;
        std::shared_ptr<TaskResult<Json>> pending;
        if (state == HubConnection::State::Connecting) {
            hub.server.negotiate
                = [](const SignalrTestServer::HttpRequest &) { return std::optional<SignalrTestServer::HttpAnswer>(); };
            started = watch(hub.connection->start());
            QTRY_COMPARE(hub.server.negotiations.size(), 1);
        } else {
            QVERIFY(hub.start()->value);
            // Left unanswered by the server, so that a call is still open when the connection
            // goes. In the reconnecting rows the drop already ends it.
            pending = watch(hub.connection->invoke(QStringLiteral("Host")));
        }
        if (state == HubConnection::State::Reconnecting) {
            hub.server.dropSocket();
            QTRY_COMPARE(hub.connection->state(), HubConnection::State::Reconnecting);
        }
        QCOMPARE(hub.connection->state(), state);

        // Callers may still be waiting on start() or invoke(). Deletion has to end those waits
        // with an error instead of leaving them suspended for good.
        hub.connection.reset();
        if (started) {
            QTRY_VERIFY(started->done);
            QVERIFY(started->failedWith<HubConnectionError>());
        }
        if (pending) {
            QTRY_VERIFY(pending->done);
            QVERIFY(pending->failedWith<HubConnectionError>());
        }
        // Longer than the reconnect delay, so a timer left behind by the deleted connection would
        // fire while the test still runs.
        QTest::qWait(300);
    }

    void handlerMayDeleteTheConnection_data()
    {
        addTransportColumn();
        for (const HubTransportType type : everyTransport)
            transportRow(type);
    }
    void handlerMayDeleteTheConnection()
    {
        QFETCH(HubTransportType, transport);
        Hub hub(only(transport));
        int calls = 0;
        hub.connection->on(QStringLiteral("finished"), [&](const HubArguments &) {
            // Counted before the deletion, because destroying the connection may destroy this
            // handler with its captures while it runs. Nothing captured is touched afterwards.
            ++calls;
            hub.connection.reset();
        });
        QVERIFY(hub.start()->value);
        // Both pushes come in one frame. After the first has deleted the connection, the client
        // must stop working through the rest, so the second is not delivered.
        hub.server.sendText("{\"type\":1,\"target\":\"finished\"}\x1e{\"type\":1,\"target\":\"finished\"}\x1e");
        QTRY_VERIFY(!hub.connection);
        QTest::qWait(100);
        QCOMPARE(calls, 1);
    }
};

QB_TEST_GUILESS_MAIN(TestHubConnection)
#include "test_hub_connection.moc"
