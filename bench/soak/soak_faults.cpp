#include "soak_faults.h"

#include "simulator_process.h"

#include <algorithm>
#include <array>

using J = nlohmann::ordered_json;

namespace {

constexpr std::array allKinds{FaultKind::HubDropped,     FaultKind::HubDroppedRefused, FaultKind::HubClosedReconnect,
                              FaultKind::HubClosedError, FaultKind::GraphqlError,      FaultKind::GraphqlSlow,
                              FaultKind::TokenExpiring,  FaultKind::ClockSkew,         FaultKind::WebSocketsRefused,
                              FaultKind::NetworkGone};

// Asha's tests: every question type, passages and pictures among them.
const std::array<const char *, 4> tests{"lt-kinematics", "lt-optics", "lt-olympiad", "lt-fractions"};

int between(std::mt19937 &random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

void dropHub(SimulatorProcess &sim, const QString &sessionId)
{
    sim.control(QStringLiteral("hub/drop"), J{{"sessionId", sessionId.toStdString()}});
}

} // namespace

RunPlan RunPlan::draw(std::mt19937 &random)
{
    RunPlan plan;
    plan.testId = QString::fromLatin1(tests[size_t(between(random, 0, int(tests.size()) - 1))]);
    plan.autoMode = between(random, 0, 3) == 0;
    plan.students = between(random, 3, 8);
    const int count = between(random, 1, 3);
    for (int i = 0; i < count; ++i) {
        const FaultKind kind = allKinds[size_t(between(random, 0, int(allKinds.size()) - 1))];
        plan.faults.push_back({kind, between(random, 0, 9000), between(random, 0, 1) == 1});
    }
    std::sort(plan.faults.begin(), plan.faults.end(), [](const Fault &a, const Fault &b) { return a.atMs < b.atMs; });
    return plan;
}

QString RunPlan::faultList() const
{
    QStringList names;
    for (const Fault &fault : faults) {
        names.append(beforeTheRun(fault) ? nameOf(fault)
                                         : QStringLiteral("%1@%2s").arg(nameOf(fault)).arg(fault.atMs / 1000.0, 0, 'f', 1));
    }
    return names.join(QStringLiteral(", "));
}

QString nameOf(const Fault &fault)
{
    switch (fault.kind) {
    case FaultKind::HubDropped:
        return QStringLiteral("drop");
    case FaultKind::HubDroppedRefused:
        return QStringLiteral("drop+refused");
    case FaultKind::HubClosedReconnect:
        return QStringLiteral("close(reconnect)");
    case FaultKind::HubClosedError:
        return QStringLiteral("close(error)");
    case FaultKind::GraphqlError:
        return QStringLiteral("gql-503");
    case FaultKind::GraphqlSlow:
        return QStringLiteral("gql-slow");
    case FaultKind::TokenExpiring:
        return QStringLiteral("token-expiry");
    case FaultKind::ClockSkew:
        return fault.alt ? QStringLiteral("skew-5min") : QStringLiteral("skew+5min");
    case FaultKind::WebSocketsRefused:
        return fault.alt ? QStringLiteral("ws+sse-refused") : QStringLiteral("ws-refused");
    case FaultKind::NetworkGone:
        return QStringLiteral("net-gone-20s");
    }
    return {};
}

bool beforeTheRun(const Fault &fault)
{
    return fault.kind == FaultKind::ClockSkew;
}

void pull(SimulatorProcess &sim, const Fault &fault, const QString &sessionId)
{
    const std::string id = sessionId.toStdString();
    switch (fault.kind) {
    case FaultKind::HubDropped:
        dropHub(sim, sessionId);
        break;
    case FaultKind::HubDroppedRefused:
        sim.control(QStringLiteral("faults"), J{{"path", "/hubs/study/livetest/negotiate"}, {"count", 3}, {"status", 503}});
        dropHub(sim, sessionId);
        break;
    case FaultKind::HubClosedReconnect:
        sim.control(QStringLiteral("hub/close"), J{{"sessionId", id}, {"allowReconnect", true}});
        break;
    case FaultKind::HubClosedError:
        sim.control(QStringLiteral("hub/close"), J{{"sessionId", id}, {"error", "The server is shutting down."}});
        break;
    case FaultKind::GraphqlError:
        sim.control(QStringLiteral("faults"),
                                   J{{"path", "/graphql"}, {"count", 2}, {"status", 503}, {"body", "Service Unavailable"}});
        break;
    case FaultKind::GraphqlSlow:
        sim.control(QStringLiteral("faults"), J{{"path", "/graphql"}, {"count", 2}, {"delayMs", 4000}});
        break;
    case FaultKind::TokenExpiring:
        sim.control(QStringLiteral("token-lifetime"), J{{"seconds", 62}});
        break; // the driver refreshes now and drops the socket
    case FaultKind::ClockSkew:
        sim.control(QStringLiteral("clock"), J{{"skewMs", fault.alt ? -300'000 : 300'000}});
        break;
    case FaultKind::WebSocketsRefused:
        sim.control(QStringLiteral("hub/transports"), J{{"webSockets", false}, {"serverSentEvents", !fault.alt}});
        dropHub(sim, sessionId);
        break;
    case FaultKind::NetworkGone:
        sim.control(QStringLiteral("network"), J{{"downMs", 20'000}});
        break;
    }
}

void heal(SimulatorProcess &sim)
{
    sim.control(QStringLiteral("faults"), std::nullopt, "DELETE");
    sim.control(QStringLiteral("options"),
        J{{"refuseWebSockets", false}, {"refuseServerSentEvents", false}, {"skewMs", 0}, {"tokenLifetimeSeconds", 3600}});
}
