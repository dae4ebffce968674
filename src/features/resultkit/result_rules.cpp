#include "result_rules.h"

#include <array>

#include "l10n/l10n.h"
#include "ui/format.h"

#include <algorithm>

QString ResultRules::fastestText(const Award &award)
{
    return award.value >= 1 ? L10n::fastestValue(Format::seconds(award.value)) : QString();
}

QString ResultRules::streakText(const Award &award)
{
    return award.value >= 1 ? L10n::streakValue(int(award.value)) : QString();
}

qreal ResultRules::barFill(double correctPercent)
{
    return std::clamp(correctPercent, 0.0, 100.0) / 100.0;
}

ResultRules::Tone ResultRules::barTone(qreal fill)
{
    if (fill >= 0.7)
        return Good;
    if (fill >= 0.4)
        return Fair;
    return Poor;
}

QString ResultRules::audience(const LiveTestSession &session)
{
    return session.isWholeCourse() ? L10n().allStudents() : session.batchNames.join(QStringLiteral(", "));
}

int ResultRules::leaderboardExtras(qreal width, qreal k)
{
    // Column widths at text scale 1, as the table draws them.
    constexpr qreal rank = 64, name = 160, points = 100;
    constexpr std::array<qreal, 3> extras{120 /* correct */, 100 /* time */, 110 /* badge */};
    qreal left = width - (rank + name + points) * k;
    int fitting = 0;
    for (const qreal extra : extras) {
        left -= extra * k;
        if (left < 0)
            break;
        ++fitting;
    }
    return fitting;
}
