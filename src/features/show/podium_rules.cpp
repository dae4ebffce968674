/*
 * Turns entry counts, reveal progress and heights into the podium's layout, with functions that
 * keep no state. Sizing is a chain: blockArea lowers the height the shares are taken of,
 * blockHeight applies share and floor, and figureScale uses both to find the room left for the
 * winner's figure.
 */
#include "podium_rules.h"

#include "l10n/l10n.h"
#include "show_sequence.h"
#include "ui/tokens.h"

#include <algorithm>

namespace {

QVariantMap column(int place, qreal share, QRgb tone)
{
    return {{QStringLiteral("place"), place},
             {QStringLiteral("share"), share}, {QStringLiteral("tone"), QVariant::fromValue(QColor::fromRgba(tone))}};
}

} // namespace

QVariantList PodiumRules::columns(int entries)
{
    QVariantList columns;
    // This order puts the winner between second and third.
    if (entries >= 2)
        columns.append(column(2, 0.34, Tokens::silver));
    if (entries >= 1)
        columns.append(column(1, WinnerShare, Tokens::gold));
    if (entries >= 3)
        columns.append(column(3, 0.24, Tokens::bronze));
    return columns;
}

bool PodiumRules::raised(int place, int entries, int podiumShown)
{
    const int n = std::clamp(entries, 0, 3);
    // With two entries, second place rises at 1 and the winner at 2.
    return place >= 1 && place <= n && podiumShown >= n - place + 1;
}

qreal PodiumRules::blockHeight(qreal share, qreal available, bool raised)
{
    return raised ? std::max(share * available, MinBlock) : 0;
}

qreal PodiumRules::blockArea(qreal podiumHeight, qreal winnerFigureHeight)
{
    // Solves podiumHeight = share * area + gap + figure for the area: 400 high with a figure of
    // 250 gives 138 / 0.48 = 287.5, so the winner's block is 138.
    const qreal fitting = (podiumHeight - winnerFigureHeight - FigureGap) / WinnerShare;
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    return std::clamp(fitting, 0.0, std::max(podiumHeight, 0.0));
}

qreal PodiumRules::figureScale(qreal podiumHeight, qreal winnerFigureHeight)
{
    if (winnerFigureHeight <= 0)
        return 1;
    // The floor can still take room from the figure: 250 high with a figure of 200 gives a block
    // of 44 and a scale of 194 / 200 = 0.97.
    const qreal block = blockHeight(WinnerShare, blockArea(podiumHeight, winnerFigureHeight), true);
    return std::clamp((podiumHeight - block - FigureGap) / winnerFigureHeight, 0.0, 1.0);
}

qreal PodiumRules::decorationScale(qreal podiumHeight, qreal winnerTextHeight)
{
    const qreal room = podiumHeight - FigureGap - NumberedBlock - winnerTextHeight;
    return std::clamp(room / WinnerDecoration, MinDecorationScale, 1.0);
}

bool PodiumRules::showsNumber(bool raised, qreal blockHeight)
{
    return raised && blockHeight > NumberAbove;
}

bool PodiumRules::showsRest(qreal width, int restCount)
{
    return width >= RestFromWidth && restCount > 0;
}

bool PodiumRules::restRowShown(int index, int restShown, int restCount)
{
    return index >= 0 && index < restCount && restShown >= restCount - index;
}

QVariantList PodiumRules::restOf(const QVariantList &board)
{
    return board.mid(3, ShowSequence::restCount(int(board.size())));
}

QVariantList PodiumRules::podiumOf(const QVariantList &board)
{
    return board.mid(0, ShowSequence::podiumCount(int(board.size())));
}

QString PodiumRules::placeName(int place, const QString &name, int points)
{
    return L10n::placeName(place, name, points);
}
