#pragma once

#include "flood_result.h"

#include <QCoroTask>

// Our SignalR client alone, flooded by the in-process test hub on its own thread: the ceiling
// the rest stands on.
QCoro::Task<FloodResult> floodInProcess(int events, int perFrame);
