// Answered events per second that our client takes in, over each transport.
//
//   hub_ingest [events=200000] [per-frame=50] [--transport NAME]...
//       our SignalR client alone, flooded by an in-process test hub, once per transport
//       (WebSockets, ServerSentEvents, LongPolling; all three unless named)
//   hub_ingest --simulator http://127.0.0.1:PORT --session ID [--events N] [--batch B] [--warm-up W]
//       the whole path, client, payload reader and run state, flooded by the simulator over the
//       transport its network levers let through; run.mjs drives it next to the official client

#include "in_process_flood.h"
#include "simulator_flood.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <variant>
#include <vector>

namespace {

struct InProcessFlood {
    int events = 200000;
    int perFrame = 50;
    std::vector<HubTransportType> transports;
};
using Flood = std::variant<InProcessFlood, SimulatorFlood>;

Flood floodOf(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption simulator(QStringLiteral("simulator"), QStringLiteral("Simulator origin."), QStringLiteral("url"));
    const QCommandLineOption session(QStringLiteral("session"), QStringLiteral("Run to host."), QStringLiteral("id"));
    const QCommandLineOption events(
        QStringLiteral("events"), QStringLiteral("Events to count."), QStringLiteral("n"), QStringLiteral("200000"));
    const QCommandLineOption batch(QStringLiteral("batch"),
                                                  QStringLiteral("Events per frame."), QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption warmUp(QStringLiteral("warm-up"), QStringLiteral("Events flooded first, not counted."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption transport(QStringLiteral("transport"),
        QStringLiteral("In process: WebSockets, ServerSentEvents or LongPolling; repeatable."), QStringLiteral("name"));
    parser.addOptions({simulator, session, events, batch, warmUp, transport});
    parser.addPositionalArgument(QStringLiteral("events"), QStringLiteral("In process: events to count."));
    parser.addPositionalArgument(QStringLiteral("per-frame"), QStringLiteral("In process: events per frame."));
    parser.process(arguments);

    if (!parser.isSet(simulator)) {
        const QStringList positional = parser.positionalArguments();
        InProcessFlood flood;
        if (!positional.isEmpty())
            flood.events = positional[0].toInt();
        if (positional.size() > 1)
            flood.perFrame = positional[1].toInt();
        for (const QString &name : parser.values(transport)) {
            const auto type = hubTransportNamed(name.toStdString());
            if (!type)
                throw std::invalid_argument("unknown transport " + name.toStdString());
            flood.transports.push_back(*type);
        }
        if (flood.transports.empty())
            flood.transports = {HubTransportType::WebSockets, HubTransportType::ServerSentEvents, HubTransportType::LongPolling};
        return flood;
    }
    return SimulatorFlood{
        .origin = parser.value(simulator),
        .sessionId = parser.value(session),
        .events = parser.value(events).toInt(),
        .perFrame = parser.value(batch).toInt(),
        .warmUpEvents = parser.value(warmUp).toInt(),
    };
}

QCoro::Task<> measure(Flood flood)
{
    if (const auto *inProcess = std::get_if<InProcessFlood>(&flood)) {
        for (const HubTransportType transport : inProcess->transports) {
            const FloodResult result = co_await floodInProcess(inProcess->events, inProcess->perFrame, transport);
            result.print("hub_ingest over " + hubTransportName(transport).toStdString());
        }
    } else {
        const FloodResult result = co_await floodFromSimulator(std::get<SimulatorFlood>(flood));
        result.print("ours");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [&app] {
        Flood flood;
        try {
            flood = floodOf(app.arguments());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "hub_ingest: %s\n", e.what());
            QCoreApplication::exit(2);
            return;
        }
        measure(std::move(flood))
            .then([] { QCoreApplication::exit(0); },
                  [](const std::exception &e) {
                      std::fprintf(stderr, "hub_ingest: %s\n", e.what());
                      QCoreApplication::exit(1);
                  });
    });
    return app.exec();
}
