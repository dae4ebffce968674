#pragma once

#include "live/run_state.h"
#include "sound/sfx.h"

#include <optional>

// What the panel plays and says when the run's state changes: a ding for a new question, the
// lock sound when answers close, an error toast once per new error (not while connecting,
// where the error pane shows it), and the result of an invite sent again.
struct QB_APP_EXPORT RunCues {
    std::optional<Sfx::Effect> sound = {};
    std::optional<QString> errorToast = {};
    std::optional<QString> inviteToast = {};

    static RunCues between(const RunState &previous, const RunState &next);
    // The countdown reached one of its last seconds: a tick, while answers are open.
    static RunCues finalSecond(const RunState &state);

    friend bool operator==(const RunCues &, const RunCues &) = default;
};
