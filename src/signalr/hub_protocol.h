#pragma once

#include "app_export.h"
#include "hub_arguments.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The SignalR JSON hub protocol: records, messages and the handshake, as pure functions over
// bytes. No I/O, no Qt: the socket code feeds it and the fuzz target drives it directly.
namespace HubProtocol {

// Every record on the wire ends with this byte. It never occurs inside a JSON text.
inline constexpr char recordSeparator = '\x1e';

// Cuts a stream of WebSocket messages into records: one message may hold several records,
// and one record may span several messages.
class QB_APP_EXPORT RecordSplitter
{
public:
    // The records that `chunk` completes, in order, without their separators. They point
    // into `chunk`, the first one perhaps into the splitter: good until the next feed().
    std::vector<std::string_view> feed(std::string_view chunk);

    // Bytes of a record that has not ended yet.
    std::size_t pendingSize() const { return m_pending.size(); }
    void clear() { m_pending.clear(); }

private:
    std::string m_pending;
    // The record that the last chunk completed out of pending bytes.
    std::string m_completed;
};

// Type 1. Without an id nobody waits for an answer (server pushes, fire-and-forget sends).
struct Invocation {
    std::string target;
    std::optional<std::string> invocationId;
    HubArguments arguments;
};

// Type 3. With neither `result` nor `error` the invocation had no value.
struct Completion {
    std::string invocationId;
    std::optional<nlohmann::ordered_json> result;
    std::optional<std::string> error;
};

// Type 6.
struct Ping {
};

// Type 7.
struct Close {
    std::optional<std::string> error;
    bool allowReconnect = false;
};

// A well-formed message of a type this client does not use (streaming, stateful reconnect).
struct Unsupported {
    long long type = 0;
};

// A record that is not a message: not JSON, not an object, or a known type with wrong fields.
struct Malformed {
    std::string reason;
};

using Message = std::variant<Invocation, Completion, Ping, Close, Unsupported, Malformed>;

QB_APP_EXPORT Message parseMessage(std::string_view record);

// The server's answer to the handshake: none when it accepted, else the reason it gave.
QB_APP_EXPORT std::optional<std::string> handshakeError(std::string_view record);

// Records to send, separator included.
QB_APP_EXPORT std::string handshakeRequest();
QB_APP_EXPORT std::string invocationRecord(const Invocation &invocation);
QB_APP_EXPORT std::string pingRecord();
QB_APP_EXPORT std::string closeRecord();

} // namespace HubProtocol
