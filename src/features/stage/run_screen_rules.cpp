/*
 * Turns the phase of a run and a few flags into what the run screen shows and what its main button
 * does, through static functions that keep no state. isLive is the base that the early-end, close
 * and auto-status rules narrow further. For the countdown, autoDeadline yields the moment being
 * waited for, while autoLine takes the milliseconds left and words them with the help of autoTime.
 */
#include "run_screen_rules.h"

#include "l10n/l10n.h"

RunScreenRules::View RunScreenRules::viewOf(RunPhase::Value phase, bool hasError)
{
    switch (phase) {
    case RunPhase::Connecting:
        // An error takes over the view only while connecting; in later phases hasError is ignored
        // and the phase's own view stays.
        return hasError ? ShowsError : ShowsConnecting;
    case RunPhase::Lobby:
        return ShowsLobby;
    case RunPhase::Question:
    case RunPhase::Locked:
    case RunPhase::Revealed:
        return ShowsQuestion;
    case RunPhase::Finished:
        return ShowsResults;
    case RunPhase::Cancelled:
        return ShowsCancelled;
    }
    return ShowsConnecting;
}

bool RunScreenRules::isLive(RunPhase::Value phase)
{
    // Connecting counts as live, so the rules that need a joined run exclude it themselves.
    return phase != RunPhase::Finished && phase != RunPhase::Cancelled;
}

bool RunScreenRules::canEndEarly(RunPhase::Value phase)
{
    return isLive(phase) && phase != RunPhase::Lobby && phase != RunPhase::Connecting;
}

bool RunScreenRules::showsAutoStatus(RunPhase::Value phase, bool hasAuto)
{
    return hasAuto && isLive(phase) && phase != RunPhase::Connecting;
}

bool RunScreenRules::showsReconnecting(RunPhase::Value phase, bool online)
{
    // Liveness is not asked here: a finished or cancelled run also shows the pill while offline.
    return !online && phase != RunPhase::Connecting;
}

bool RunScreenRules::closeCancels(RunPhase::Value phase, bool online)
{
    return isLive(phase) && phase != RunPhase::Connecting && online;
}

RunScreenRules::MainAction RunScreenRules::mainAction(RunPhase::Value phase, bool lastQuestion)
{
    switch (phase) {
    case RunPhase::Lobby:
        return StartAction;
    case RunPhase::Question:
    case RunPhase::Locked:
        return RevealAction;
    case RunPhase::Revealed:
        // The only phase in which lastQuestion matters.
        return lastQuestion ? FinishAction : NextAction;
    case RunPhase::Finished:
        return SkipAction;
    case RunPhase::Connecting:
    case RunPhase::Cancelled:
        return NoAction;
    }
    return NoAction;
}

qint64 RunScreenRules::autoDeadline(const AutoInfo &info)
{
    if (info.paused || !info.next || !info.nextAt)
        return 0;
    return *info.nextAt;
}

QString RunScreenRules::autoTime(qint64 remainingMs)
{
    // Rounds up, so the display reaches zero only when the time is over: 41001 ms gives 42000 /
    // 1000 = 42, 1 ms gives 1, and a negative remainder gives 0.
    const qint64 seconds = (std::max<qint64>(remainingMs, 0) + 999) / 1000;
    if (seconds < 60)
        return L10n::secondsShort(int(seconds));
    // Padding keeps two digits for the seconds: 125000 ms reads 2:05. Minutes are not carried into
    // hours, so 3600 seconds read 60:00.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString RunScreenRules::autoLine(const AutoInfo &info, qint64 remainingMs)
{
    const L10n texts;
    // Tested first, so a pause wins even when a next step and its time are still set.
    if (info.paused)
        return texts.autoPaused();
    if (!info.next || !info.nextAt)
        return texts.runningByItself();
    const qint64 remaining = std::max<qint64>(remainingMs, 0);
    switch (*info.next) {
    case AutoStep::Start:
        // Only the start has a separate text at zero; the other steps keep showing a countdown of
        // zero seconds.
        return remaining > 0 ? L10n::autoStartIn(autoTime(remaining)) : texts.startingWhenStudentJoins();
    case AutoStep::Reveal:
        return L10n::autoRevealIn(autoTime(remaining));
    case AutoStep::Next:
        return L10n::autoNextIn(autoTime(remaining));
    case AutoStep::Finish:
        return L10n::autoFinishIn(autoTime(remaining));
    }
    return texts.runningByItself();
}
