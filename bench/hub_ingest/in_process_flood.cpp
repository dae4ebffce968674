// A test hub on its own thread floods one connection with "answered" pushes, many per
// frame, over one transport, and the client's handler counts them. No payload reading.

#include "in_process_flood.h"

#include "signalr/hub_connection.h"
#include "signalr_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QThread>

namespace {

using Json = nlohmann::ordered_json;

// One "answered" push as the hub sends it.
QByteArray answeredRecord(int n)
{
    const Json payload{{"questionId", "lt-kinematics-q1"}, {"count", n}, {"of", 40}, {"serverNow", 1790000000000LL + n}};
    const Json message{{"type", 1}, {"target", "answered"}, {"arguments", Json::array({payload})}};
    return QByteArray::fromStdString(message.dump()) + '\x1e';
}

// The same frame over and over: the hub side must not be what limits the rate.
void flood(SignalrTestServer &server, int events, int perFrame)
{
    QByteArray frame;
    for (int i = 0; i < perFrame; ++i)
        frame += answeredRecord(i + 1);
    for (int sent = 0; sent < events; sent += perFrame)
        server.sendText(frame);
}

} // namespace

QCoro::Task<FloodResult> floodInProcess(int events, int perFrame, HubTransportType transport)
{
    // The hub lives and is deleted on its own thread.
    QThread hubThread;
    hubThread.start();
    QObject anchor;
    anchor.moveToThread(&hubThread);
    SignalrTestServer *server = nullptr;
    QMetaObject::invokeMethod(
        &anchor, [&] { server = new SignalrTestServer; }, Qt::BlockingQueuedConnection);

    QNetworkAccessManager network;
    HubConnectionOptions options;
    options.url = server->hubUrl();
    options.transports = transport;
    HubConnection connection(options, network);

    int received = 0;
    QElapsedTimer clock;
    connection.on(QStringLiteral("answered"), [&](const HubArguments &) {
        if (received++ == 0)
            clock.start();
    });
    co_await connection.start();

    QMetaObject::invokeMethod(server, [&] { flood(*server, events, perFrame); });
    while (received < events)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    FloodResult result;
    result.events = events;
    result.perFrame = perFrame;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;

    co_await connection.stop();
    QMetaObject::invokeMethod(
        &anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
    hubThread.quit();
    hubThread.wait();
    co_return result;
}
