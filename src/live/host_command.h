#pragma once

#include "app_export.h"
#include "core/json_coercion.h"

#include <QString>

// One of the teacher's commands to the hub: a hub method taking the run's id and, for showing a
// question, the question's index.
struct QB_APP_EXPORT HostCommand {
    enum class Kind { ShowQuestion, Lock, Reveal, Finish, Cancel, PauseAuto, ResumeAuto };

    Kind kind = Kind::Lock;
    int index = 0; // ShowQuestion only

    static HostCommand showQuestion(int index) { return {Kind::ShowQuestion, index}; }

    // The hub method, e.g. "ShowQuestion".
    QString method() const;
    Json::Value arguments(const QString &sessionId) const;

    bool operator==(const HostCommand &) const = default;
};
