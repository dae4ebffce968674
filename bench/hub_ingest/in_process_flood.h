#pragma once

#include "flood_result.h"

#include "signalr/hub_transport_type.h"

#include <QCoroTask>

// Our SignalR client alone over `transport`, flooded by the in-process test hub on its own
// thread: the ceiling the rest stands on. A frame is a WebSocket message, an event of the
// event stream, or a share of a poll's answer (a poll takes all that waits).
QCoro::Task<FloodResult> floodInProcess(int events, int perFrame, HubTransportType transport);
