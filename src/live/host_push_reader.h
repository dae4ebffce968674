#pragma once

#include "host_payloads.h"

#include <cstdint>
#include <optional>

class HubArguments;

// What one push of the live-test hub says.
struct HostPush {
    std::optional<HostEvent> event;
    // The server's clock when it sent the push; 0 when the push does not say.
    std::int64_t serverNow = 0;
};

// Reads a push by its event name. "answered" pushes, a flood of them while a class answers,
// are read straight from the fast view of their arguments when they have the usual shape;
// every other push goes through parseHostEvent. Both ways give the same result.
QB_APP_EXPORT HostPush readHostPush(const QString &name, const HubArguments &arguments);
