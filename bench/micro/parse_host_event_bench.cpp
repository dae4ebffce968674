// Reading hub pushes: the payload alone, and the whole record as it comes off the socket.
#include "hub_samples.h"

#include "live/host_push_reader.h"
#include "signalr/message_reader.h"

#include <benchmark/benchmark.h>

namespace {

void readPayload(benchmark::State &state, const QString &name, const Json::Value &payload)
{
    for (auto _ : state) {
        auto event = parseHostEvent(name, payload);
        benchmark::DoNotOptimize(event);
    }
}

void parseAnswered(benchmark::State &state)
{
    readPayload(state, QStringLiteral("answered"), HubSamples::answeredPayload(17));
}
BENCHMARK(parseAnswered);

void parseQuestion(benchmark::State &state)
{
    readPayload(state, QStringLiteral("question"), HubSamples::questionPayload());
}
BENCHMARK(parseQuestion);

void parseSnapshot(benchmark::State &state)
{
    const Json::Value payload = HubSamples::snapshotPayload();
    for (auto _ : state) {
        auto snapshot = HostSnapshot::fromJson(payload);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(parseSnapshot);

// Text to event: the record, the message, then the payload, with `read` for the middle step.
template<typename Read>
void readAnsweredRecord(benchmark::State &state, Read read)
{
    const std::string record = HubSamples::answeredRecord(17);
    const QString name = QStringLiteral("answered");
    for (auto _ : state) {
        const auto message = read(record);
        auto push = readHostPush(name, std::get<HubProtocol::Invocation>(message).arguments);
        benchmark::DoNotOptimize(push);
    }
}

// As the hub reads a push.
void parseAnsweredRecord(benchmark::State &state)
{
    HubProtocol::MessageReader reader;
    readAnsweredRecord(state, [&reader](std::string_view record) { return reader.read(record); });
}
BENCHMARK(parseAnsweredRecord);

// Through the general reader alone, as every push other than "answered" goes.
void parseAnsweredRecordGenerally(benchmark::State &state)
{
    readAnsweredRecord(state, HubProtocol::parseMessage);
}
BENCHMARK(parseAnsweredRecordGenerally);

} // namespace
