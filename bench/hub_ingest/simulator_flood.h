#pragma once

#include "flood_result.h"

#include <QCoroTask>
#include <QString>

struct SimulatorFlood {
    QString origin; // "http://127.0.0.1:PORT"
    QString sessionId; // a run of Asha's with a question open
    int events = 0;
    int perFrame = 0;
    int warmUpEvents = 0; // flooded and dropped first, so that both clients start warm
};

// The program's own path from the simulator's flood: signed in as the demo teacher, the hub
// client, the payload reader and the run state, each "answered" push applied to the state
// rebuilt from the host snapshot, exactly as the run panel does.
QCoro::Task<FloodResult> floodFromSimulator(SimulatorFlood flood);
