/*
 * Compares two states of a run and returns the sound and messages their difference calls for; the
 * caller plays and shows them.
 */
#include "run_cues.h"

#include "l10n/l10n.h"

RunCues RunCues::between(const RunState &previous, const RunState &next)
{
    RunCues cues;
    // Comparing ids keeps further changes within the same question from sounding the ding again.
    if (next.phase == RunPhase::Question && next.question && (!previous.question || previous.question->id != next.question->id))
        cues.sound = Sfx::Ding;
    else if (next.phase == RunPhase::Locked && previous.phase == RunPhase::Question)
        cues.sound = Sfx::Lock;
    if (next.error && next.error != previous.error && next.phase != RunPhase::Connecting)
        cues.errorToast = next.error;
    if (next.invitedAgain && next.invitedAgain != previous.invitedAgain)
        cues.inviteToast = L10n::sentAgain(*next.invitedAgain);
    return cues;
}

RunCues RunCues::finalSecond(const RunState &state)
{
    return state.phase == RunPhase::Question ? RunCues{.sound = Sfx::Tick} : RunCues{};
}
