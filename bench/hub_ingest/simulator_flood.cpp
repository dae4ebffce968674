#include "simulator_flood.h"

#include "auth/session_controller.h"
#include "live/live_test_host_hub.h"
#include "live/run_state.h"
#include "memory_key_value_store.h"
#include "shell/services.h"
#include "simulator_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

#include <stdexcept>

namespace {

constexpr int floodTimeoutMs = 300'000;

// Folds answered pushes into the state as the run controller does, and ends `loop` once
// `target` of them have arrived.
struct AnsweredIntake {
    RunState state;
    int received = 0;
    int target = 0;
    QEventLoop *loop = nullptr;

    void onEvent(const HostEvent &event)
    {
        if (!std::holds_alternative<AnsweredEvent>(event))
            return;
        if (auto next = state.apply(event))
            state = std::move(*next);
        if (++received == target && loop)
            loop->quit();
    }
};

std::unique_ptr<Services> providersFor(const QString &origin)
{
    const AppConfig config{.backendBaseUrl = origin, .authBaseUrl = origin, .authApiKey = SimulatorProcess::defaultAuthKey()};
    return std::make_unique<Services>(
        config, StartValues{.store = std::make_shared<MemoryKeyValueStore>(), .settings = {}, .session = {}});
}

QString demoTeacher()
{
    return QStringLiteral("asha.verma@quillbay.test");
}

RunState stateFrom(const QString &sessionId, const HostSnapshot &snapshot)
{
    const RunState state = RunState::initial(RunArgs{.sessionId = sessionId, .title = {}, .questionCount = 0, .invited = 0})
                               .fromSnapshot(snapshot);
    if (state.phase != RunPhase::Question && state.phase != RunPhase::Locked)
        throw std::runtime_error("the run has no open question, so answered pushes would not apply");
    return state;
}

struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
};

// Asks the simulator for `count` pushes and times them until the last one arrived.
Timing timeFlood(const SimulatorFlood &flood, int count, AnsweredIntake &intake, QNetworkAccessManager &network)
{
    QNetworkRequest request(QUrl(flood.origin + QStringLiteral("/__control/runs/") + flood.sessionId + QStringLiteral("/flood")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const nlohmann::ordered_json body{{"count", count}, {"batch", flood.perFrame}};

    QEventLoop loop;
    intake.received = 0;
    intake.target = count;
    intake.loop = &loop;
    QTimer::singleShot(floodTimeoutMs, &loop, [&loop] { loop.exit(1); });

    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = processCpuSeconds();
    QNetworkReply *reply = network.post(request, QByteArray::fromStdString(body.dump()));
    const int timedOut = loop.exec();
    const Timing timing{.seconds = double(clock.nsecsElapsed()) / 1e9, .cpuSeconds = processCpuSeconds() - cpuAtStart};
    intake.loop = nullptr;
    reply->deleteLater();
    if (timedOut)
        throw std::runtime_error("the flood did not arrive in time: " + std::to_string(intake.received) + " of "
                                 + std::to_string(count) + " events");
    if (intake.state.answered.count != count)
        throw std::runtime_error("the last answered count was " + std::to_string(intake.state.answered.count));
    return timing;
}

// The transports of the simulator's hub connections, as its control API names them.
QString hubTransports(const QString &origin, QNetworkAccessManager &network)
{
    QEventLoop loop;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(origin + QStringLiteral("/__control/hub/connections"))));
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const auto connections = nlohmann::ordered_json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    QStringList transports;
    if (connections.is_array()) {
        for (const auto &connection : connections)
            transports << QString::fromStdString(connection.value("transport", std::string("?")));
    }
    return transports.join(QLatin1Char(','));
}

} // namespace

QCoro::Task<FloodResult> floodFromSimulator(SimulatorFlood flood)
{
    const std::unique_ptr<Services> providers = providersFor(flood.origin);
    co_await providers->sessionProvider()->signIn(demoTeacher(), SimulatorProcess::demoPassword());

    QNetworkAccessManager network;
    // The hub the run screens get, with the container's token source.
    const std::shared_ptr<LiveTestHostHub> hub = providers->hostHubFactoryProvider()();
    const HostSnapshot snapshot = co_await hub->host(flood.sessionId);
    AnsweredIntake intake;
    intake.state = stateFrom(flood.sessionId, snapshot);
    const QString transport = hubTransports(flood.origin, network);
    QObject::connect(&hub->events(), &HostEventChannel::delivered, &hub->events(),
                     [&intake](const HostEvent &event) { intake.onEvent(event); });

    if (flood.warmUpEvents > 0)
        timeFlood(flood, flood.warmUpEvents, intake, network);
    const Timing timing = timeFlood(flood, flood.events, intake, network);
    co_await hub->disconnect();
    FloodResult result;
    result.events = flood.events;
    result.perFrame = flood.perFrame;
    result.seconds = timing.seconds;
    result.cpuSeconds = timing.cpuSeconds;
    result.transport = transport;
    co_return result;
}
