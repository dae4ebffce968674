#pragma once

#include "app_export.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// How the podium and the rest column of the results show stand for a board.
class QB_APP_EXPORT PodiumRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal MinBlock = 44;
    static constexpr qreal NumberAbove = 70;
    static constexpr qreal RestFromWidth = 1000;
    static constexpr qreal WinnerShare = 0.48;
    static constexpr qreal FigureGap = 12;
    // The winner's crown and avatar with the gaps between them, at full size.
    static constexpr qreal WinnerDecoration = 48 + 84 + 2 * 6;
    // The winner's block keeps at least this height for its place number while the crown and
    // avatar shrink.
    static constexpr qreal NumberedBlock = 110;
    static constexpr qreal MinDecorationScale = 0.4;

    using QObject::QObject;

    // Left to right for n entries (1 to 3): { place, share, tone }, place being the position in
    // the list, whatever the ranks say.
    Q_INVOKABLE static QVariantList columns(int entries);
    // Lowest place first: with three entries the third rises at 1, the winner at 3.
    Q_INVOKABLE static bool raised(int place, int entries, int podiumShown);
    Q_INVOKABLE static qreal blockHeight(qreal share, qreal available, bool raised);
    Q_INVOKABLE static bool showsNumber(bool raised, qreal blockHeight);
    // The height the blocks' shares are taken of: the podium's, lowered in a low window until
    // the winner's figure fits above the tallest block at full size. Names the class can read
    // matter more than tall steps; the blocks keep their floor of 44.
    Q_INVOKABLE static qreal blockArea(qreal podiumHeight, qreal winnerFigureHeight);
    // One scale for every figure: the one that fits the winner's (the tallest, above the
    // tallest block), so that the winner never stands smaller than the others.
    Q_INVOKABLE static qreal figureScale(qreal podiumHeight, qreal winnerFigureHeight);

    // The scale of the crowns and avatars: in a low window they shrink before the names and
    // points do and before the winner's block loses its number.
    Q_INVOKABLE static qreal decorationScale(qreal podiumHeight, qreal winnerTextHeight);

    // The rest column only when there is room for it and something to put in it.
    Q_INVOKABLE static bool showsRest(qreal width, int restCount);
    // Row i of the rest fills from the bottom: the tenth place comes first.
    Q_INVOKABLE static bool restRowShown(int index, int restShown, int restCount);
    Q_INVOKABLE static QVariantList restOf(const QVariantList &board);
    Q_INVOKABLE static QVariantList podiumOf(const QVariantList &board);

    // "1st, Asha Verma, 980 points"
    Q_INVOKABLE static QString placeName(int place, const QString &name, int points);
};
