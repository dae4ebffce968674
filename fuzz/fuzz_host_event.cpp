// The hub payload readers and the run reducer, given any JSON at all. The first byte picks
// the event name (the hub's names, other spellings and an unknown one); the rest is the
// payload, read as a "Host" snapshot too. A list payload is also read as a run of events, one
// per element, with the names that follow the picked one, applied in turn to the state the
// snapshot built. The payload as an "answered" push must read the same through the fast
// reader as through the general one.
#include "core/server_clock.h"
#include "live/host_payloads.h"
#include "live/host_push_reader.h"
#include "live/run_state.h"
#include "signalr/message_reader.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

const std::array<QString, 12> eventNames{
    QStringLiteral("lobby"),     QStringLiteral("question"), QStringLiteral("answered"), QStringLiteral("locked"),
    QStringLiteral("revealed"),  QStringLiteral("finished"), QStringLiteral("cancelled"), QStringLiteral("auto"),
    QStringLiteral("canceled"),  QStringLiteral("ANSWERED"), QStringLiteral("kicked"),   QString(),
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The readers are total: a payload they cannot read is a fault, not a warning to log.
void trapReaderWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && std::string_view(context.category ? context.category : "") == "qb.hub") {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

void checkQuestion(const LiveQuestion &question)
{
    for (const qint64 now :
         {std::numeric_limits<qint64>::min(), qint64(0), qint64(question.deadlineTs), std::numeric_limits<qint64>::max()}) {
        const qint64 remaining = question.remainingMs(now);
        check(remaining >= 0 && remaining <= LiveQuestion::maxRemainingMs);
    }
}

// One event onto `state`; the reducer's promises that hold whatever the event says.
RunState applyChecked(const RunState &state, const HostEvent &event)
{
    const std::optional<RunState> next = state.apply(event);
    if (!next)
        return state;
    check(next->sessionId == state.sessionId);
    if (state.phase == RunPhase::Finished || state.phase == RunPhase::Cancelled)
        check(next->phase == RunPhase::Finished);
    if (next->question)
        checkQuestion(*next->question);
    return *next;
}

QString answeredSummary(const HostPush &push)
{
    const auto *answered = push.event ? std::get_if<AnsweredEvent>(&*push.event) : nullptr;
    if (!answered)
        return push.event ? QStringLiteral("other") : QStringLiteral("none");
    return QStringLiteral("%1/%2@%3").arg(answered->answered.count).arg(answered->answered.of).arg(push.serverNow);
}

void checkAnsweredEitherWay(std::string_view payload)
{
    const std::string record = R"({"type":1,"target":"answered","arguments":[)" + std::string(payload) + "]}";
    const QString name = QStringLiteral("answered");
    HubProtocol::MessageReader reader;
    const auto fast = reader.read(record);
    const auto general = HubProtocol::parseMessage(record);
    check(fast.index() == general.index());
    const auto *fastPush = std::get_if<HubProtocol::Invocation>(&fast);
    if (!fastPush)
        return;
    const auto &generalPush = std::get<HubProtocol::Invocation>(general);
    check(answeredSummary(readHostPush(name, fastPush->arguments)) == answeredSummary(readHostPush(name, generalPush.arguments)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(trapReaderWarnings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t pick = data[0] % eventNames.size();
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    checkAnsweredEitherWay(text);
    const Json::Value payload = Json::Value::parse(text, nullptr, /*allow_exceptions=*/false);
    if (payload.is_discarded())
        return 0;

    const HostSnapshot snapshot = HostSnapshot::fromJson(payload);
    // The hub hands every reading to the clock, whatever its size.
    ServerClock::noteMs(snapshot.serverNow);
    static_cast<void>(ServerClock::nowMs());
    if (snapshot.question)
        checkQuestion(*snapshot.question);
    const RunArgs args{.sessionId = QStringLiteral("ses-fuzz"), .title = {}, .questionCount = 0, .invited = 0};
    RunState state = RunState::initial(args).fromSnapshot(snapshot);

    if (const auto event = parseHostEvent(eventNames[pick], payload))
        state = applyChecked(state, *event);
    if (payload.is_array()) {
        std::size_t name = pick;
        for (const Json::Value &element : payload) {
            if (const auto event = parseHostEvent(eventNames[name++ % eventNames.size()], element))
                state = applyChecked(state, *event);
        }
    }
    return 0;
}
