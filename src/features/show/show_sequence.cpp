/*
 * Builds the show's timeline from the number of entries alone. steps carries a running wait: each
 * moment takes the pause its predecessor left and sets the one for its successor, so moving a step
 * also changes the timing around it. lengthMs adds up the same list.
 */
#include "show_sequence.h"

#include <algorithm>

namespace {

ShowStep stepOf(int waitMs, std::optional<Sfx::Effect> sound)
{
    ShowStep step;
    step.waitMs = waitMs;
    step.sound = sound;
    return step;
}

} // namespace

int ShowSequence::restCount(int entries)
{
    // Twelve entries give 7 rows, since the board is cut at ten.
    return entries > 3 ? std::min(entries, 10) - 3 : 0;
}

int ShowSequence::podiumCount(int entries)
{
    return std::clamp(entries, 0, 3);
}

QList<ShowStep> ShowSequence::steps(int entries)
{
    QList<ShowStep> steps;
    const int rest = restCount(entries);
    const int places = podiumCount(entries);
    int wait = OpeningMs;
    for (int row = 1; row <= rest; ++row) {
        ShowStep step = stepOf(wait, Sfx::Whoosh);
        step.restShown = row;
        steps.append(step);
        wait = RestRowMs;
    }
    if (places > 0) {
        steps.append(stepOf(wait, Sfx::Drumroll));
        wait = rest > 0 ? DrumAfterRestMs : DrumMs;
    }
    for (int place = 1; place <= places; ++place) {
        const bool winner = place == places;
        ShowStep step = stepOf(wait, winner ? Sfx::Fanfare : Sfx::Whoosh);
        step.podiumShown = place;
        step.confetti = winner;
        steps.append(step);
        wait = PlaceMs;
        if (winner) {
            steps.append(stepOf(ApplauseMs, Sfx::Applause));
            wait = WinnerMs;
        }
    }
    // An empty board gets this step too, as its only one, after the opening 900 ms.
    ShowStep end = stepOf(wait, std::nullopt);
    end.done = true;
    steps.append(end);
    return steps;
}

int ShowSequence::lengthMs(int entries)
{
    const QList<ShowStep> all = steps(entries);
    // For three entries: 900 + 2400 + 1200 + 1200 + 700 + 1400 = 7800 ms.
    int total = 0;
    for (const ShowStep &step : all)
        total += step.waitMs;
    return total;
}
