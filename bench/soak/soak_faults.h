#pragma once

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

class SimulatorProcess;

// The simulator's levers a soak run pulls, each at a moment of its own.
enum class FaultKind {
    HubDropped, // the socket dies; the client reconnects by itself
    HubDroppedRefused, // ... and its first ways back are refused
    HubClosedReconnect, // the hub says goodbye and allows a reconnect
    HubClosedError, // the hub closes with an error, no reconnect allowed
    GraphqlError, // the back end answers 503
    GraphqlSlow, // ... or takes seconds to answer
    TokenExpiring, // tokens live barely past the refresh margin, then the socket dies
    ClockSkew, // the server's clock is five minutes off, either way
    WebSocketsRefused, // the network blocks WebSockets (and sometimes event streams), then the socket dies
    NetworkGone, // the panel's own network is away for 20 s
};

struct Fault {
    FaultKind kind = FaultKind::HubDropped;
    int atMs = 0; // after the run's first question opened
    bool alt = false; // skew backwards; event streams blocked as well
};

// One run of the soak: what it plays and what goes wrong when. The same random state gives
// the same plan, so a seed replays the same faults.
struct RunPlan {
    QString testId;
    bool autoMode = false; // nobody at the panel
    int students = 0;
    std::vector<Fault> faults;

    static RunPlan draw(std::mt19937 &random);
    QString faultList() const;
};

QString nameOf(const Fault &fault);
// A server's clock is off from the start, it does not jump in the middle of a run.
bool beforeTheRun(const Fault &fault);
// Pulls the simulator's levers of `fault` for the run.
void pull(SimulatorProcess &sim, const Fault &fault, const QString &sessionId);
// A clean network and clock again, as at the soak's start.
void heal(SimulatorProcess &sim);
