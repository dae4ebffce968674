#pragma once

#include "app_export.h"
#include "sound/sfx.h"

#include <QList>

#include <optional>

// One moment of the results show: after waiting `waitMs` since the moment before, play
// `sound` and publish whatever the step sets.
struct QB_APP_EXPORT ShowStep {
    int waitMs = 0;
    std::optional<Sfx::Effect> sound;
    std::optional<int> restShown;
    std::optional<int> podiumShown;
    bool confetti = false;
    bool done = false;

    friend bool operator==(const ShowStep &, const ShowStep &) = default;
};

// The timeline of the show for a board of `entries`: the ranks 4 to 10 slide in one by one
// (tenth place first), the drum rolls, the podium rises from its lowest place to the winner,
// who brings the fanfare, the confetti and the applause; then the awards.
class QB_APP_EXPORT ShowSequence
{
public:
    static constexpr int OpeningMs = 900;
    static constexpr int RestRowMs = 650;
    static constexpr int DrumMs = 2400;
    static constexpr int DrumAfterRestMs = 2800;
    static constexpr int PlaceMs = 1200;
    static constexpr int ApplauseMs = 700;
    static constexpr int WinnerMs = 1400;

    // Rows of the rest column: the entries at positions 4 to 10.
    static int restCount(int entries);
    static int podiumCount(int entries);

    static QList<ShowStep> steps(int entries);
    static int lengthMs(int entries);
};
