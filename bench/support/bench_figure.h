#pragma once

#include <QString>

#include <cstdio>
#include <optional>

// One line that scripts/bench gathers into its closing table:
//   figure | what | value | goal | met
// `met` is empty where a figure stands for comparison and has no goal of its own.
inline void benchFigure(const QString &what, const QString &value, const QString &goal = {}, std::optional<bool> met = {})
{
    const QString verdict = met ? (*met ? QStringLiteral("met") : QStringLiteral("NOT met")) : QStringLiteral("-");
    std::printf("figure | %s | %s | %s | %s\n", qPrintable(what), qPrintable(value),
                qPrintable(goal.isEmpty() ? QStringLiteral("-") : goal), qPrintable(verdict));
    std::fflush(stdout);
}

inline QString milliseconds(double ms)
{
    return QStringLiteral("%1 ms").arg(ms, 0, 'f', 2);
}
