#pragma once

#include "live/host_payloads.h"
#include "live/run_state.h"

#include <nlohmann/json.hpp>
#include <QStringList>

// The panel's state of a run against the simulator's own record of it
// (`GET /__control/runs/:id`): what the hub holds is the truth the panel must show.
namespace RunRecord {

inline HostSnapshot snapshotOf(const nlohmann::ordered_json &record)
{
    return HostSnapshot::fromJson(record.value("snapshot", nlohmann::ordered_json::object()));
}

// The parts that differ, by name; empty when the panel shows what the hub holds.
inline QStringList differences(const RunState &panel, const nlohmann::ordered_json &record)
{
    const RunState hub = RunState::initial({}).fromSnapshot(snapshotOf(record));
    QStringList differ;
    const auto check = [&differ](bool same, const char *part) {
        if (!same)
            differ.append(QString::fromLatin1(part));
    };
    check(panel.phase == hub.phase, "phase");
    check(panel.total == hub.total, "total");
    check(panel.lobby == hub.lobby, "lobby");
    check(panel.question.has_value() == hub.question.has_value() && (!hub.question || panel.question->id == hub.question->id),
          "question");
    check(!hub.question || panel.answered == hub.answered, "answered");
    check(panel.phase != RunPhase::Revealed || panel.reveal == hub.reveal, "reveal");
    check(panel.finished == hub.finished, "results");
    return differ;
}

} // namespace RunRecord
