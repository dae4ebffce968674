#pragma once

#include <QFlags>
#include <QString>

#include <optional>
#include <string_view>

// The three ways a SignalR client reaches its hub, under their names on the wire (negotiate's
// `availableTransports`). WebSockets carry both directions; with Server-Sent Events and long
// polling the client sends by HTTP POST.
enum class HubTransportType : unsigned {
    WebSockets = 0x1,
    ServerSentEvents = 0x2,
    LongPolling = 0x4,
};
Q_DECLARE_FLAGS(HubTransportTypes, HubTransportType)
Q_DECLARE_OPERATORS_FOR_FLAGS(HubTransportTypes)

inline constexpr HubTransportTypes allHubTransports{HubTransportType::WebSockets, HubTransportType::ServerSentEvents,
                                                    HubTransportType::LongPolling};

// "WebSockets", "ServerSentEvents", "LongPolling".
inline QString hubTransportName(HubTransportType type)
{
    switch (type) {
    case HubTransportType::WebSockets:
        return QStringLiteral("WebSockets");
    case HubTransportType::ServerSentEvents:
        return QStringLiteral("ServerSentEvents");
    case HubTransportType::LongPolling:
        return QStringLiteral("LongPolling");
    }
    return {};
}

// The type of a name off the wire; none for a transport this client does not know.
inline std::optional<HubTransportType> hubTransportNamed(std::string_view name)
{
    if (name == "WebSockets")
        return HubTransportType::WebSockets;
    if (name == "ServerSentEvents")
        return HubTransportType::ServerSentEvents;
    if (name == "LongPolling")
        return HubTransportType::LongPolling;
    return std::nullopt;
}
