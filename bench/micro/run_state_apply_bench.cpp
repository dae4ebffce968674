// Folding an "answered" push into a mid-run state with a class of 40, alone and together
// with reading it from the wire.
#include "hub_samples.h"

#include "live/host_push_reader.h"
#include "signalr/message_reader.h"

#include <benchmark/benchmark.h>

namespace {

void applyAnswered(benchmark::State &state)
{
    const RunState midRun = HubSamples::midRunState();
    const HostEvent event
        = AnsweredEvent{.answered = {.count = 17, .of = HubSamples::rosterSize, .questionId = midRun.questionValue().id}};
    for (auto _ : state) {
        auto next = midRun.apply(event);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(applyAnswered);

// The whole cost of one push past the socket: record to event to the next state.
void parseAndApplyAnswered(benchmark::State &state)
{
    const RunState midRun = HubSamples::midRunState();
    const std::string record = HubSamples::answeredRecord(17);
    const QString name = QStringLiteral("answered");
    HubProtocol::MessageReader reader;
    for (auto _ : state) {
        const auto message = reader.read(record);
        auto next = midRun.apply(*readHostPush(name, std::get<HubProtocol::Invocation>(message).arguments).event);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(parseAndApplyAnswered);

} // namespace
