// The record splitter and the message and handshake parsers, fed the way a socket feeds them:
// the input is cut into WebSocket messages at arbitrary points, the first record is the
// handshake answer and the rest are messages, read by the fast reader and the general one
// alike.
#include "signalr/hub_protocol.h"
#include "signalr/message_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// What a message reads as once written back: invocations must survive the round trip.
void checkRoundTrip(const HubProtocol::Invocation &invocation)
{
    const std::string record = HubProtocol::invocationRecord(invocation);
    check(!record.empty() && record.back() == HubProtocol::recordSeparator);
    const auto again = HubProtocol::parseMessage(std::string_view(record).substr(0, record.size() - 1));
    const auto *read = std::get_if<HubProtocol::Invocation>(&again);
    check(read != nullptr);
    check(read->target == invocation.target);
    check(read->invocationId == invocation.invocationId);
    check(read->arguments.json() == invocation.arguments.json());
}

bool same(const HubProtocol::Invocation &a, const HubProtocol::Invocation &b)
{
    return a.target == b.target && a.invocationId == b.invocationId && a.arguments.json() == b.arguments.json();
}
bool same(const HubProtocol::Completion &a, const HubProtocol::Completion &b)
{
    return a.invocationId == b.invocationId && a.result == b.result && a.error == b.error;
}
bool same(const HubProtocol::Close &a, const HubProtocol::Close &b)
{
    return a.error == b.error && a.allowReconnect == b.allowReconnect;
}
bool same(const HubProtocol::Unsupported &a, const HubProtocol::Unsupported &b)
{
    return a.type == b.type;
}
bool same(const HubProtocol::Malformed &a, const HubProtocol::Malformed &b)
{
    return a.reason == b.reason;
}
bool same(const HubProtocol::Ping &, const HubProtocol::Ping &)
{
    return true;
}

void checkSame(const HubProtocol::Message &a, const HubProtocol::Message &b)
{
    check(a.index() == b.index());
    std::visit([&](const auto &each) { check(same(each, std::get<std::decay_t<decltype(each)>>(b))); }, a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk length, so one input explores many ways of cutting.
    const std::size_t chunkSize = std::size_t(data[0]) + 1;
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);

    HubProtocol::RecordSplitter splitter;
    HubProtocol::MessageReader reader;
    std::string rejoined;
    bool handshakeSeen = false;
    for (std::size_t offset = 0; offset < input.size(); offset += chunkSize) {
        for (const std::string_view record : splitter.feed(input.substr(offset, chunkSize))) {
            check(record.find(HubProtocol::recordSeparator) == std::string_view::npos);
            rejoined += record;
            rejoined += HubProtocol::recordSeparator;
            if (!handshakeSeen) {
                handshakeSeen = true;
                (void)HubProtocol::handshakeError(record);
                continue;
            }
            const auto message = HubProtocol::parseMessage(record);
            checkSame(reader.read(record), message);
            if (const auto *invocation = std::get_if<HubProtocol::Invocation>(&message))
                checkRoundTrip(*invocation);
        }
    }
    // Nothing lost, nothing invented: the records and the unfinished rest are the input.
    check(rejoined.size() + splitter.pendingSize() == input.size());
    check(std::string_view(input).substr(0, rejoined.size()) == rejoined);
    return 0;
}
