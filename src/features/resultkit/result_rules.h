#pragma once

#include "api/live_test_models.h"
#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a run's result shows: the award lines, the question bars and the audience, shared by
// the result screen and the results show.
class QB_APP_EXPORT ResultRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Tone { Good, Fair, Poor };
    Q_ENUM(Tone)

    using QObject::QObject;

    // The second line of an award card; empty when the award gives no figure.
    Q_INVOKABLE static QString fastestText(const Award &award);
    Q_INVOKABLE static QString streakText(const Award &award);

    // A question's bar: the share of correct answers, full above 100.
    Q_INVOKABLE static qreal barFill(double correctPercent);
    // Green from 0.7, amber from 0.4, red below.
    Q_INVOKABLE static Tone barTone(qreal fill);

    // How many of the leaderboard's optional columns fit beside rank, points and a readable
    // name at text scale k: correct, then time, then badge (the medals already show the top
    // three), so that large text narrows the table instead of squeezing the names out.
    Q_INVOKABLE static int leaderboardExtras(qreal width, qreal k);

    // Whole courses or no batch names: "All students"; else the batch names.
    Q_INVOKABLE static QString audience(const LiveTestSession &session);
};
