#include "hub_samples.h"

#include "signalr/hub_protocol.h"

namespace HubSamples {

namespace {

constexpr std::int64_t serverNow = 1797427199521;
const char *const questionId = "lt-kinematics-q1";

Json::Value names(int from, int to)
{
    static const char *const given[] = {"Aarav", "Diya", "Zoë", "राहुल", "Nguyễn", "Fatima", "Sérgio", "Meher"};
    Json::Value list = Json::Value::array();
    for (int i = from; i < to; ++i)
        list.push_back(std::string(given[i % 8]) + " Student " + std::to_string(i + 1));
    return list;
}

Json::Value option(const char *id, const char *text)
{
    return Json::Value{{"id", id}, {"text", text}};
}

} // namespace

Json::Value answeredPayload(int count)
{
    return Json::Value{{"questionId", questionId}, {"count", count}, {"of", rosterSize}, {"serverNow", serverNow}};
}

Json::Value questionPayload()
{
    return Json::Value{
        {"questionId", questionId},
        {"id", questionId},
        {"index", 0},
        {"total", 6},
        {"text", "A ball is thrown straight up. What is its acceleration at the highest point?"},
        {"type", "SINGLE"},
        {"options",
         Json::Value::array({option("o1", "Zero"), option("o2", "g, downwards"), option("o3", "g, upwards"),
                             option("o4", "It depends on the speed")})},
        {"timeLimitMs", 20000},
        {"serverStartTs", serverNow},
        {"deadlineTs", serverNow + 20000},
        {"serverNow", serverNow},
    };
}

Json::Value snapshotPayload()
{
    const Json::Value session{
        {"id", "ses-e2d16ad200"},
        {"sessionId", "ses-e2d16ad200"},
        {"testId", "lt-kinematics"},
        {"title", "Kinematics Quick Check"},
        {"status", "RUNNING"},
        {"startedAt", "2026-12-16T13:19:59.316Z"},
        {"finishedAt", nullptr},
        {"batchNames", Json::Value::array({"Morning A", "Morning B"})},
        {"invited", rosterSize + 2},
        {"joined", rosterSize},
        {"questionCount", 6},
        {"secondsPerQuestion", 20},
        {"runNumber", 4},
        {"hostName", "Asha Verma"},
    };
    return Json::Value{
        {"status", "RUNNING"},
        {"session", session},
        {"serverNow", serverNow},
        {"lobby",
         {{"invited", rosterSize + 2},
          {"joined", rosterSize},
          {"joinedNames", names(0, rosterSize)},
          {"notJoinedNames", names(rosterSize, rosterSize + 2)}}},
        {"total", 6},
        {"questionState", "OPEN"},
        {"locked", false},
        {"question", questionPayload()},
        {"answered", answeredPayload(12)},
        {"revealed", nullptr},
        {"finished", nullptr},
        {"auto", nullptr},
    };
}

std::string answeredRecord(int count)
{
    const HubProtocol::Invocation push{
        .target = "answered", .invocationId = std::nullopt, .arguments = Json::Value::array({answeredPayload(count)})};
    std::string record = HubProtocol::invocationRecord(push);
    record.pop_back();
    return record;
}

RunState midRunState()
{
    const RunArgs args{.sessionId = QStringLiteral("ses-e2d16ad200"), .title = {}, .questionCount = 6, .invited = 0};
    return RunState::initial(args).fromSnapshot(HostSnapshot::fromJson(snapshotPayload()));
}

} // namespace HubSamples
